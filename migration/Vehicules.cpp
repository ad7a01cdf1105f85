/*
 * Carries the makes, models and vehicle cards of the old management base into the dossier.
 * ReprendreVehicules first runs ReprendreMarquesModeles, which fills the context's model table,
 * then gathers the latest document dates and the garage's own customer codes. It reads the cards
 * into memory, groups them by plate, sorts each group and saves one vehicle built from the group's
 * first card. Fuel, kind and category codes outside the accepted lists go into the note as text.
 * Saved vehicles land in c.Vehicules under their group's key, and the counters in c.Nb feed the
 * closing report lines.
 */
#include "migration/Vehicules.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "data/vehicles/Vehicules.h"
#include "migration/Cible.h"
#include "migration/Fiches.h"

#include <algorithm>

namespace zov {

namespace {

const QString Crlf = QStringLiteral("\r\n");
// The dossier's column of a planned work's label.
constexpr int LargeurTravail = 200;

// Handed to ColonnesRestantes with the two lists below, so a column that Fiche starts to read
// belongs here as well. The names keep the old table's own spelling, odd capitals included.
const QStringList& Utilisees()
{
    static const QStringList l = NomsColonnes(
        {"Code Interne", "Code Client", "Code Modele", "Immatriculation", "Genre", "N°Serie", "Categorie", "N°Chassis", "Kilometrage",
         "Heures Compteur", "Place Assise", "PuissanceFisc", "Date MEC", "Anc Immatriculation", "Commentaire", "Carrosserie", "Couleur",
         "Code Peinture/Option", "A Faire1", "A Faire2", "Memo", "Carburant", "Type", "PoidsTC", "PoidsVide", "PoidsTR", "DateCarteGrise",
         "RegimeMoteur", "DateFinGarantie", "TypeGarantie", "KmGarantis", "Cylindree", "Place Debout", "CO2", "ClasseEnvironmt",
         "PuissNette", "CarrosserieCE", "CNIT", "MasseCTA", "NumRecep", "NivSonore", "DenominationCom", "MAsseavecCarroAtelage",
         "DateDebutGarantie"});
    return l;
}

// Old column name first, then the French label that replaces it in the text for the note. A vector
// rather than a map keeps the pairs in the order written here.
const QVector<QPair<QString, QString>>& Libelles()
{
    static const QVector<QPair<QString, QString>> l = {
        {QStringLiteral("N°Moteur"), QStringLiteral("Numéro de moteur")},
        {QStringLiteral("Puissance"), QStringLiteral("Puissance")},
        {QStringLiteral("Carte Grise"), QStringLiteral("Carte grise")},
        {QStringLiteral("1°Main"), QStringLiteral("Première main")},
        {QStringLiteral("Code Assureur"), QStringLiteral("Assureur")},
        {QStringLiteral("Franchise"), QStringLiteral("Franchise")},
        {QStringLiteral("N°Fabrication"), QStringLiteral("Numéro de fabrication")},
        {QStringLiteral("Annee Modele"), QStringLiteral("Année modèle")},
        {QStringLiteral("Divers2"), QStringLiteral("Divers")},
    };
    return l;
}

const QStringList& Ignorees()
{
    static const QStringList l = NomsColonnes({"Nom Client", "Documents"});
    return l;
}

// The fuel codes that Fiche copies into the record. A code outside this list is not copied but
// written into the note after "Carburant : ", so removing an entry moves its vehicles from the
// field to the note.
const QStringList& Energies()
{
    static const QStringList l = NomsColonnes({"ES", "GO", "EL", "EH", "EE", "GP", "GN", "GL", "FE", "FG", "FL", "EN", "EP", "EM", "EQ", "ER", "ET",
                                       "GA", "GE", "GF", "GG", "GH", "GM", "GQ", "GZ", "H2", "HE", "HH", "HN", "NE", "NH", "PE", "PH", "PL"});
    return l;
}

// The vehicle kinds accepted into the record, on the same principle as the fuels: another value
// ends up in the note after "Genre : ".
const QStringList& Genres()
{
    static const QStringList l = NomsColonnes({"VP", "CTTE", "CAM", "VASP", "MTL", "MTT1", "MTT2", "MTTE", "MOTO", "CL", "CYCL", "QM", "TRA", "TRR",
                                       "SREM", "REM", "SRSP", "RESP", "TCP", "TM", "VTSU", "QLEM", "QLEMV", "TQM"});
    return l;
}

// One old card being merged.
struct TxFicheVehicule {
    QString Code;
    QString CodeClient;       // upper-cased
    QString CodeClientEcrit;  // as the card wrote it
    DateHeure DernierDoc;
    TxVehicule V;
    QString Note;
};

// Negative old figures become 0: a mileage of -5 is stored as 0, one of 120000 stays as it is. The
// two overloads keep whole numbers and decimals in their own type.
int32_t Positif(int32_t n) { return std::max(n, 0); }
double Positif(double x) { return std::max(x, 0.0); }

// The category of an approval: one to three characters, the first one of
// the European classes.
bool CategorieValide(const QString& c)
{
    // The empty test has to come first, since c[0] needs a character to read. Only capitals match,
    // so callers upper-case the value beforehand: "M1" and "N1G" pass, "CTTE" fails on its length
    // and "m1" would fail on its first letter.
    return !c.isEmpty() && c.size() <= 3 && QStringLiteral("LMNOT").contains(c[0]);
}

// Removes white space inside the text as well as at its ends, so "VF1 234 5" becomes "VF12345".
QString SansBlancs(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar ch : s)
        if (!ch.isSpace())
            r += ch;
    return r;
}

// The text on a line of its own after the note, the note trimmed first.
void AjouterALaNote(QString& note, const QString& texte)
{
    // Trimming first avoids blank lines between the parts, and an empty note takes the text alone,
    // without a line break at its head.
    note = Rogner(note);
    note = note.isEmpty() ? texte : note + Crlf + texte;
}

// The card as the vehicle record and its note.
TxFicheVehicule Fiche(TxContexte& c, const TxLecteur& l, const QMap<QString, QString>& constantes)
{
    // The record's fields are filled first and the leftovers gathered last, because the leftovers
    // depend on which codes were accepted. DernierDoc is not set here: the caller fills it from
    // the documents.
    TxFicheVehicule f;
    // The code is kept in both forms: the upper-cased one serves for comparisons and keys, the
    // written one for the customer lookup and for the text shown to the user.
    f.Code = l.S(QStringLiteral("Code Interne"));
    f.CodeClientEcrit = l.S(QStringLiteral("Code Client"));
    f.CodeClient = xMajuscules(f.CodeClientEcrit);
    TxVehicule& v = f.V;
    v = TxVehicules::Nouveau();
    v.Immatriculation = xTronquer(l.S(QStringLiteral("Immatriculation")), 15);

    // Finds a model only if ReprendreMarquesModeles has run before. A model that was refused there
    // is still in the table with id 0, so the test on IdModele further down catches both an
    // unknown code and a refused one.
    const QString codeModele = l.S(QStringLiteral("Code Modele"));
    if (!codeModele.isEmpty())
        if (auto it = c.Modeles.constFind(xMajuscules(codeModele)); it != c.Modeles.constEnd()) {
            v.IdMarque = it->IdMarque;
            v.IdModele = it->IdModele;
        }
    // The spaces go before the cut to 20 characters, so they do not use up room that belongs to
    // the number. The chassis number serves only when the serial number is blank.
    QString vin = xMajuscules(SansBlancs(l.S(QStringLiteral("N°Serie"))));
    if (vin.isEmpty())
        vin = xMajuscules(SansBlancs(l.S(QStringLiteral("N°Chassis"))));
    v.Vin = xTronquer(vin, 20);
    v.DateMec = l.D(QStringLiteral("Date MEC"));
    const QString carburant = l.S(QStringLiteral("Carburant")), genre = l.S(QStringLiteral("Genre")),
                  categorie = l.S(QStringLiteral("Categorie"));
    // An unlisted code leaves the field as Nouveau set it. The checks near the end of this method
    // compare the old text with the empty field and put the text in the note.
    if (DansListe(carburant, Energies()))
        v.Energie = xMajuscules(carburant);
    if (DansListe(genre, Genres()))
        v.Genre = xMajuscules(genre);
    v.Kilometrage = Positif(l.E(QStringLiteral("Kilometrage")));
    v.Heures = Positif(l.N(QStringLiteral("Heures Compteur")));
    v.Couleur = xTronquer(l.S(QStringLiteral("Couleur")), 60);
    const QString peinture = l.S(QStringLiteral("Code Peinture/Option"));
    if (!peinture.isEmpty()) {
        // A paint code known to the dossier becomes a link to its tariff. Only an unknown one is
        // kept as text, cut to 20 characters, so a card gets the link or the text and not both.
        if (auto it = c.Peintures.constFind(xMajuscules(peinture)); it != c.Peintures.constEnd()) {
            v.IdTarifPeinture = *it;
            c.Nb.Ajouter(QStringLiteral("vehicules avec leur code peinture"));
        } else
            v.CodeCouleur = xTronquer(peinture, 20);
    }
    v.AncienneImmat = xTronquer(l.S(QStringLiteral("Anc Immatriculation")), 15);
    v.TypeVariante = xTronquer(l.S(QStringLiteral("Type")), 40);
    v.Cnit = xTronquer(l.S(QStringLiteral("CNIT")), 30);
    v.MasseF1 = Positif(l.E(QStringLiteral("MasseCTA")));
    v.MasseF2 = Positif(l.E(QStringLiteral("PoidsTC")));
    v.MasseF3 = Positif(l.E(QStringLiteral("PoidsTR")));
    v.MasseG = Positif(l.E(QStringLiteral("MAsseavecCarroAtelage")));
    v.MasseG1 = Positif(l.E(QStringLiteral("PoidsVide")));
    v.DateCertificat = l.D(QStringLiteral("DateCarteGrise"));
    if (CategorieValide(xMajuscules(categorie)))
        v.Categorie = xMajuscules(categorie);
    v.CarrosserieCe = xTronquer(l.S(QStringLiteral("CarrosserieCE")), 10);
    v.Carrosserie = xTronquer(l.S(QStringLiteral("Carrosserie")), 20);
    v.NumeroReception = xTronquer(l.S(QStringLiteral("NumRecep")), 40);
    v.Cylindree = Positif(l.E(QStringLiteral("Cylindree")));
    v.PuissanceFiscale = Positif(l.E(QStringLiteral("PuissanceFisc")));
    v.PlacesAssises = Positif(l.E(QStringLiteral("Place Assise")));
    v.PlacesDebout = Positif(l.E(QStringLiteral("Place Debout")));
    v.RegimeMoteur = Positif(l.E(QStringLiteral("RegimeMoteur")));
    v.PuissanceKw = Positif(l.N(QStringLiteral("PuissNette")));
    v.NiveauSonore = Positif(l.N(QStringLiteral("NivSonore")));
    v.Co2 = Positif(l.N(QStringLiteral("CO2")));
    v.ClasseEnvironnement = xTronquer(l.S(QStringLiteral("ClasseEnvironmt")), 20);
    v.VersionModele = xTronquer(l.S(QStringLiteral("DenominationCom")), 60);

    const DateHeure finGarantie = l.D(QStringLiteral("DateFinGarantie"));
    const int32_t kmGarantie = l.E(QStringLiteral("KmGarantis"));
    // Either the end date or the distance is enough to make a warranty. With a date and a distance
    // of -1, the warranty is made with 0 km; with no date and a distance of 0, none is made.
    if (finGarantie.Jours() > 0 || kmGarantie > 0) {
        TxGarantieVehicule g;
        g.Nature = QStringLiteral("CONSTRUCTEUR");
        g.Fin = finGarantie;
        g.Km = Positif(kmGarantie);
        g.Libelle = xTronquer(l.S(QStringLiteral("TypeGarantie")), 60);
        v.Garanties = {g};
        c.Nb.Ajouter(QStringLiteral("garanties"));
    }

    // Has to be built before the planned works and the refused codes, which all append to it, and
    // it is passed on only in the last step of the method.
    QString restantes = ColonnesRestantes(l, Utilisees(), Libelles(), constantes, Ignorees());
    // Turns one text of work to do into a planned work dated the day of the migration; an empty
    // text makes none. It captures restantes by reference, because a text that is too long also
    // adds a line there.
    const auto travail = [&](const QString& texte) {
        if (texte.isEmpty())
            return;
        TxTravailVehicule t;
        t.NoteLe = c.Maintenant.SansHeure();
        bool coupe = false;
        // A text of 250 characters gives a label of its first 200 and sets coupe, and the note
        // then receives all 250.
        t.Libelle = xTronquer(texte, LargeurTravail, &coupe);
        // The dossier's label is shorter: the whole text stays in the note.
        if (coupe)
            restantes += Crlf + QStringLiteral("Travail à prévoir : ") + texte;
        v.Travaux << t;
        c.Nb.Ajouter(QStringLiteral("travaux a prevoir"));
    };
    travail(l.T(QStringLiteral("A Faire1")));
    travail(l.T(QStringLiteral("A Faire2")));
    // From here on, each old code that had a value but found no place in the record is written out
    // with its label, so the user can still read it in the note.
    if (!carburant.isEmpty() && v.Energie.isEmpty())
        restantes += Crlf + QStringLiteral("Carburant : ") + carburant;
    if (!genre.isEmpty() && v.Genre.isEmpty())
        restantes += Crlf + QStringLiteral("Genre : ") + genre;
    if (!categorie.isEmpty() && v.Categorie.isEmpty())
        restantes += Crlf + QStringLiteral("Catégorie : ") + categorie;
    if (!codeModele.isEmpty() && v.IdModele <= 0)
        restantes += Crlf + QStringLiteral("Modèle : ") + codeModele;
    // The two free texts of the card come first and the gathered leftovers after them.
    f.Note = NoteReprise(l.T(QStringLiteral("Commentaire")) + Crlf + l.T(QStringLiteral("Memo")), restantes);
    return f;
}

// Reads a name from the database once per id and answers later calls from the hash. An id of 0 or
// less gives an empty name without a query. Make 7 and model 7 would collide in one hash, so the
// caller keeps one per table.
QString Nom(QHash<int32_t, QString>& noms, const QString& sql, int32_t id)
{
    if (id <= 0)
        return {};
    auto it = noms.constFind(id);
    if (it == noms.constEnd())
        it = noms.insert(id, xScalaireTexte(sql, {id}));
    return *it;
}

} // namespace

// Runs in two passes, makes before models, because the model table refers to its make by code and
// the first pass turns codes into names. Each table is optional: without the make table, the
// models fall back on the make label they carry themselves.
void ReprendreMarquesModeles(TxContexte& c)
{
    TxRapport& r = c.Rapport;
    TxSource& s = c.Source;
    const QString gestion = s.Gestion();
    r.Etape(QStringLiteral("Marques, modèles et véhicules"));

    QHash<QString, QString> marques;
    const QString tableMarques = QStringLiteral("Marque");
    if (s.ATable(gestion, tableMarques)) {
        std::unique_ptr<TxLecteur> l =
            s.Lire(gestion, TxRequeteAccess(tableMarques).Colonnes({QStringLiteral("Code"), QStringLiteral("Nom")}), tableMarques);
        for (; !l->Fin(); l->Suivant()) {
            const QString code = l->S(QStringLiteral("Code")), nom = l->S(QStringLiteral("Nom"));
            // The full name is stored whether or not the make can be saved. No id is kept at this
            // stage, because the model pass asks for the make again by name.
            marques.insert(xMajuscules(code), nom);
            if (!nom.isEmpty())
                c.Tenter(QStringLiteral("marque ") + code, [&] { TxMarquesVehicule::Trouver(xTronquer(nom, 60), true); });
        }
        l->Fermer();
        s.Classer(gestion, tableMarques, QStringLiteral("marques (codes RMS, Triad, contrats : non repris)"), true);
    }

    const QString tableModeles = QStringLiteral("Modele");
    if (s.ATable(gestion, tableModeles)) {
        std::unique_ptr<TxLecteur> l = s.Lire(gestion, TxRequeteAccess(tableModeles), tableModeles);
        for (; !l->Fin(); l->Suivant()) {
            const QString code = l->S(QStringLiteral("Code"));
            // An unknown make code and a make without a name both give an empty string here, and
            // in both cases the label on the model's own row takes over.
            QString marque = marques.value(xMajuscules(l->S(QStringLiteral("Code Marque"))));
            if (marque.isEmpty())
                marque = l->S(QStringLiteral("LibelleMarque"));
            QString modele = l->S(QStringLiteral("Nom"));
            if (modele.isEmpty())
                modele = l->S(QStringLiteral("LibelleModele"));
            TxModeleRepris m;
            // The same limit of 60 as in the first pass: a longer name has to be cut alike in both
            // places, or the second search would look for a different make.
            m.Marque = xTronquer(marque, 60);
            m.Modele = xTronquer(modele, 60);
            // Both ids are written into m from inside the savepoint. If the step is refused, the
            // database goes back but m keeps its values, which is why they are checked and reset
            // below.
            const bool accepte = c.Tenter(QStringLiteral("modèle ") + code, [&] {
                m.IdMarque = TxMarquesVehicule::Trouver(m.Marque, true);
                if (m.IdMarque > 0)
                    m.IdModele = TxModelesVehicule::Trouver(m.IdMarque, m.Modele, true);
            });
            // A make made under the refused savepoint went with it.
            if (!accepte && m.IdMarque > 0 &&
                xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MARQUES_VEHICULE WHERE ID_MARQUE = ?"), {m.IdMarque}) == 0)
                m.IdMarque = 0;
            if (!accepte)
                m.IdModele = 0;
            // Inserted even when refused, with a model id of 0 and the names still filled in. If
            // two rows share a code once upper-cased, the later one replaces the earlier.
            c.Modeles.insert(xMajuscules(code), m);
            c.Nb.Ajouter(QStringLiteral("modeles lus"));
        }
        l->Fermer();
        s.Classer(gestion, tableModeles,
                  QStringLiteral("modèles de véhicule, sous leur marque (codes des catalogues ETAI, TecDoc, AD : non repris)"), true);
    }
    r.Noter(QStringLiteral("  marques et modèles : %d modèles lus"), {QString::number(c.Nb.Valeur(QStringLiteral("modeles lus")))});
}

// The database gives one maximum per written plate and customer, but "AB-123-CD" and "AB 123 CD"
// are two groups there and one key here. The maximum is therefore taken again in memory, which
// also joins the invoices, quotes and repair orders.
QHash<QString, DateHeure> DerniersDocuments(TxContexte& c)
{
    QHash<QString, DateHeure> r;
    TxSource& s = c.Source;
    const QString gestion = s.Gestion();
    for (const char* table : {"Entete Facture", "Entete Devis", "Entete OR"}) {
        const QString t = QString::fromLatin1(table);
        if (!s.ATable(gestion, t))
            continue;
        std::unique_ptr<TxLecteur> l = s.Lire(gestion, TxRequeteAccess(t)
                                                           .Colonnes({QStringLiteral("Immatriculation"), QStringLiteral("Client")})
                                                           .Max(QStringLiteral("Date"), QStringLiteral("D"))
                                                           .NonNul(QStringLiteral("Immatriculation"))
                                                           .Grouper({QStringLiteral("Immatriculation"), QStringLiteral("Client")}));
        for (; !l->Fin(); l->Suivant()) {
            // ReprendreVehicules rebuilds this key from the vehicle card, so the two expressions
            // have to stay identical. Plate "AB-123-CD" with customer "c12" gives "AB123CD|C12".
            const QString cle = xCleAlphanum(l->S(QStringLiteral("Immatriculation"))) + u'|' + xMajuscules(l->S(QStringLiteral("Client")));
            const DateHeure d = l->D(QStringLiteral("D"));
            auto it = r.find(cle);
            // Dates are compared by day, so on an equal day the first one found stays.
            if (it == r.end())
                r.insert(cle, d);
            else if (d.Jours() > it->Jours())
                *it = d;
        }
        l->Fermer();
    }
    return r;
}

// Compares names reduced to their letters and digits, since spacing and punctuation differ from
// one entry to another. The result is empty when the company's name cannot be read.
QSet<QString> ClientsDuRivura(TxContexte& c)
{
    QSet<QString> r;
    TxSource& s = c.Source;
    const QString gestion = s.Gestion();
    QString societe;
    if (s.ATable(gestion, QStringLiteral("defste"))) {
        std::unique_ptr<TxLecteur> l = s.Lire(gestion, TxRequeteAccess(QStringLiteral("defste")));
        // Only the first row is looked at; an empty table leaves the name empty.
        if (!l->Fin())
            societe = xCleAlphanum(l->S(QStringLiteral("Nom")));
        l->Fermer();
    }
    // A name of one or two characters would be contained in a great many customer names and would
    // take their vehicles away from them, so nobody is matched then.
    if (societe.size() <= 2)
        return r;
    std::unique_ptr<TxLecteur> l =
        s.Lire(gestion, TxRequeteAccess(QStringLiteral("Client")).Colonnes({QStringLiteral("Code"), QStringLiteral("Nom")}));
    for (; !l->Fin(); l->Suivant()) {
        const QString nom = xCleAlphanum(l->S(QStringLiteral("Nom")));
        // For the company "GARAGERIVURA", the customer "SARLGARAGERIVURA" matches because it
        // contains that name, and "RIVURA" matches because it is contained in it and has at least
        // 5 characters. "GARA" is contained too, but its 4 characters are too few.
        if (nom.isEmpty() || !(nom.contains(societe) || (nom.size() >= 5 && societe.contains(nom))))
            continue;
        const QString code = l->S(QStringLiteral("Code"));
        r.insert(xMajuscules(code));
        c.Rapport.Noter(QStringLiteral("  client %s : le garage lui-même (son nom est celui de la société) ; ses véhicules sont repris sans client"),
                        {code});
    }
    l->Fermer();
    return r;
}

// The makes and models are taken over even when there is no vehicle table. They come first because
// reading a card looks its model up in what that step stored.
void ReprendreVehicules(TxContexte& c)
{
    ReprendreMarquesModeles(c);
    TxRapport& r = c.Rapport;
    TxSource& s = c.Source;
    const QString gestion = s.Gestion();
    const QString table = QStringLiteral("Vehicule");
    if (!s.ATable(gestion, table))
        return;
    const QMap<QString, QString> constantes = s.ColonnesConstantes(gestion, table);
    NoterConstantes(c, table, constantes);
    const QHash<QString, DateHeure> derniers = DerniersDocuments(c);
    const QSet<QString> garage = ClientsDuRivura(c);

    // Groups in the order of their first card, so that a journal reads the same twice.
    QHash<QString, QVector<TxFicheVehicule>> groupes;
    QStringList ordre;
    {
        // The cards are read to the end before the first vehicle is saved, since the card to keep
        // is known only when the whole group has been seen.
        std::unique_ptr<TxLecteur> l = s.Lire(gestion, TxRequeteAccess(table), table);
        for (; !l->Fin(); l->Suivant()) {
            c.Nb.Ajouter(QStringLiteral("vehicules lus"));
            TxFicheVehicule f = Fiche(c, *l, constantes);
            // Uses the plate as the old card wrote it, before the cut to 15 characters, as
            // DerniersDocuments does. A card without any document gets a default date and so ranks
            // behind the dated cards of its group.
            f.DernierDoc = derniers.value(xCleAlphanum(l->S(QStringLiteral("Immatriculation"))) + u'|' + f.CodeClient);
            QString cle = xCleAlphanum(f.V.Immatriculation);
            // Cards without a plate would otherwise all fall into one group and become one
            // vehicle. The "#" cannot appear in a key made of letters and digits, so the card's
            // code cannot be mistaken for a plate.
            if (cle.isEmpty())
                cle = u'#' + f.Code;
            auto it = groupes.find(cle);
            if (it == groupes.end()) {
                it = groupes.insert(cle, {});
                ordre << cle;
            }
            // The card is moved into the group, so f must not be read after this line.
            it->push_back(std::move(f));
        }
        l->Fermer();
    }

    const DateHeure aujourdhui = c.Maintenant.SansHeure();
    QHash<int32_t, QString> nomsMarques, nomsModeles;
    int64_t plaquesMultiples = 0;
    for (const QString& cle : ordre) {
        QVector<TxFicheVehicule>& fiches = groupes[cle];
        // The latest document comes first and equal days go to the greater code in text order,
        // which makes the choice repeatable. The first card after the sort supplies the vehicle's
        // fields.
        std::stable_sort(fiches.begin(), fiches.end(), [](const TxFicheVehicule& a, const TxFicheVehicule& b) {
            if (a.DernierDoc.Jours() != b.DernierDoc.Jours())
                return a.DernierDoc.Jours() > b.DernierDoc.Jours();
            return xMajuscules(a.Code) > xMajuscules(b.Code);
        });
        const TxFicheVehicule& gardee = fiches[0];
        // The garage's own cards are its vehicles, never a customer's.
        const auto client = [&](const TxFicheVehicule& f) { return garage.contains(f.CodeClient) ? 0 : c.IdClient(f.CodeClientEcrit); };
        // A customer id of 0 can mean the garage itself, an unknown customer or no customer named.
        // This flag keeps the first case apart, for the counter and for the warning after the
        // save.
        const bool duGarage = garage.contains(gardee.CodeClient);
        const int32_t idClient = client(gardee);
        if (duGarage)
            c.Nb.Ajouter(QStringLiteral("vehicules du garage"));
        TxVehicule v = gardee.V;
        v.IdClient = idClient;
        v.Note = gardee.Note;
        if (fiches.size() > 1)
            ++plaquesMultiples;
        // A card that names a customer the old product no longer has.
        const auto inconnu = [&](const TxFicheVehicule& f) {
            return client(f) == 0 && !garage.contains(f.CodeClient) && !f.CodeClient.isEmpty();
        };
        for (qsizetype i = 1; i < fiches.size(); ++i) {
            const TxFicheVehicule& f = fiches[i];
            // Equal ids other than 0 are one holder. When both are 0, the cards merge if they
            // carry the same old code, or if this card belongs to the garage or names nobody.
            // Unknown codes "A1" and "B2" both give 0 and stay two holders.
            const int32_t id = client(f);
            // Two unknown customers are two holders, not one.
            const bool memeTitulaire = id == idClient && (id != 0 || f.CodeClient == gardee.CodeClient || !inconnu(f));
            if (memeTitulaire) {
                QString texte = QStringLiteral("Autre fiche de l'ancien logiciel : ") + f.Code;
                if (!f.Note.isEmpty())
                    texte += Crlf + f.Note;
                AjouterALaNote(v.Note, texte);
                c.Nb.Ajouter(QStringLiteral("fiches en double fondues"));
            } else {
                // Another holder's card becomes a history entry under the kept card's plate. It
                // ends at that card's last document, or at the day of the migration when it has
                // none.
                TxEtatAnterieur e;
                e.Immatriculation = v.Immatriculation;
                e.IdClient = id;
                e.JusquAu = f.DernierDoc.Jours() > 0 ? f.DernierDoc : aujourdhui;
                if (inconnu(f)) {
                    // Kept with no customer, its old code as the holder's name.
                    e.Client = QStringLiteral("client ") + f.CodeClientEcrit + QStringLiteral(" de l'ancien logiciel (inconnu)");
                    r.Avertir(QStringLiteral("véhicule ") + f.Code + QStringLiteral(" : client ") + f.CodeClient +
                              QStringLiteral(" inconnu, fiche gardée sans client à l'historique du véhicule ") + gardee.Code);
                    c.Nb.Ajouter(QStringLiteral("fiches sans client a l'historique"));
                }
                v.Historique << e;
                if (!f.Note.isEmpty())
                    AjouterALaNote(v.Note, QStringLiteral("Fiche de l'ancien titulaire (") + f.Code + QStringLiteral(") :") + Crlf + f.Note);
                c.Nb.Ajouter(QStringLiteral("anciens titulaires"));
            }
            // Logged for merged duplicates and previous holders alike, so the journal tells where
            // each card that was not kept has gone.
            r.Noter(QStringLiteral("  véhicule %s : fiche %s fondue dans la fiche %s"), {cle, f.Code, gardee.Code});
        }

        int32_t id = 0;
        if (c.Tenter(QStringLiteral("véhicule ") + gardee.Code, [&] {
                // The store works on a copy: whatever it changes in its argument, v still holds
                // the values read below for the summary record.
                TxVehicule enregistre = v;
                id = TxVehicules::Enregistrer(enregistre);
            })) {
            TxVehiculeRepris repris;
            // The summary is made only after a successful save, so the key of a refused vehicle is
            // absent from c.Vehicules. The names are read back from the dossier through the ids
            // and are empty where the id is 0.
            repris.Id = id;
            repris.IdClient = idClient;
            repris.Immat = FormaterImmatriculation(v.Immatriculation);
            repris.Marque = Nom(nomsMarques, QStringLiteral("SELECT NOM FROM MARQUES_VEHICULE WHERE ID_MARQUE = ?"), v.IdMarque);
            repris.Modele = Nom(nomsModeles, QStringLiteral("SELECT NOM FROM MODELES_VEHICULE WHERE ID_MODELE = ?"), v.IdModele);
            repris.Vin = v.Vin;
            c.Vehicules.insert(cle, repris);
            c.Nb.Ajouter(QStringLiteral("vehicules repris"));
            // A card that named no customer has none to miss.
            if (idClient == 0 && !duGarage && !gardee.CodeClient.isEmpty())
                r.Avertir(QStringLiteral("véhicule ") + gardee.Code + QStringLiteral(" : client ") + gardee.CodeClient +
                          QStringLiteral(" inconnu, repris sans client"));
        }
        // Read back after each group, so the progress line is refreshed whenever the number of
        // saved vehicles stands at a multiple of 50, 0 included.
        const int64_t repris = c.Nb.Valeur(QStringLiteral("vehicules repris"));
        if (repris % 50 == 0)
            r.Avancer(xFormaterEntier(repris) + QStringLiteral(" véhicules"));
    }

    s.Classer(gestion, table, QStringLiteral("véhicules (une fiche par plaque, les autres titulaires à l'historique)"), true);
    // The third figure counts groups, not cards: a plate with three cards adds 1 there, and its
    // two other cards add 2 in all to the previous holders and merged duplicates.
    r.Dire(QStringLiteral("  Véhicules : %s repris (%s fiches lues ; %s plaques avaient plusieurs fiches : %s anciens titulaires à l'historique, "
                          "%s doubles fondus)"),
           {xFormaterEntier(c.Nb.Valeur(QStringLiteral("vehicules repris"))), xFormaterEntier(c.Nb.Valeur(QStringLiteral("vehicules lus"))),
            xFormaterEntier(plaquesMultiples), xFormaterEntier(c.Nb.Valeur(QStringLiteral("anciens titulaires"))),
            xFormaterEntier(c.Nb.Valeur(QStringLiteral("fiches en double fondues")))});
    const int64_t duGarage = c.Nb.Valeur(QStringLiteral("vehicules du garage"));
    if (duGarage > 0)
        r.Dire(QStringLiteral("  Véhicules du garage : %s, au nom du garage dans l'ancien logiciel, repris sans client (D127)"),
               {xFormaterEntier(duGarage)});
}

} // namespace zov
