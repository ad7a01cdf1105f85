// Sheets of the vehicle screens in the gallery, on a scratch copy of the
// model with a few makes, models, customers and vehicles: the list, the
// form's pages (maintenance and warranties included) and its dialogs, the
// make and model forms.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/19-vehicles/BoitesVO.h"
#include "screens/19-vehicles/ControlesTechniques.h"
#include "screens/19-vehicles/Entretien.h"
#include "screens/19-vehicles/FicheVO.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "screens/19-vehicles/Garanties.h"
#include "screens/19-vehicles/ListeVehicules.h"
#include "screens/19-vehicles/MarquesModeles.h"
#include "screens/19-vehicles/ParcVO.h"
#include "screens/19-vehicles/VenteVO.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOVentes.h"
#include "data/documents/TvaPiece.h"
#include "screens/19-vehicles/ExtensionVO.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/ExtensionDocument.h"
#include "ui/editor/PiecesEnAttente.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Sections.h"

#include <QCoreApplication>
#include <QFile>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_vehicules {

// Fills the gallery with vehicle screens: a sheet function puts a list, a form or the picture of a
// dialog into the view it is given. Sheets that need data first call Ouvrir, which copies the
// model database, opens it and saves sample records; OuvrirParc adds sale stock on top. Ouvrir
// also hangs this state object on the view, so destroying the view closes the session and the
// connection, and the next sheet can open its own copy. List sheets return a function that
// activates the list later, the others an empty one. The table at the end registers the sheets by
// name and size.
class TxEtatVehicules : public QObject {
public:
    using QObject::QObject;
    ~TxEtatVehicules() override
    {
        Session().Fermer();
        // Dossier is set only once Ouvrir has opened the copy, so a sheet that did without a
        // database leaves alone a connection opened elsewhere. The close happens in the destructor
        // body, before the member is destroyed and deletes the directory holding the file.
        if (Dossier)
            Connexion().Fermer();
        TxReferences::Vider();
    }
    std::unique_ptr<QTemporaryDir> Dossier;
};

// Adds a customer and its main billing address in one transaction, so neither exists without the
// other. RETURNING hands back the generated id, which the address needs and the caller receives.
// Texts are read as UTF-8, which keeps the accent of "Lefèvre".
int32_t Client(const char* code, const char* nom)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT') RETURNING ID_TIERS"));
        q->LierPositions({QString::fromUtf8(code)});
        q->Executer();
        id = q->Champ(0).Entier();
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, VILLE, FACTURATION_PRINCIPALE) VALUES (?, ?, 'TOURS', TRUE)"),
                             {id, QString::fromUtf8(nom)});
    });
    return id;
}

// A scratch dossier; the id of a vehicle with a history, 0 without a model.
int32_t Ouvrir(TxVue* vue)
{
    // Created before the early return below and owned by the view, so the clean-up runs even when
    // no base could be opened.
    auto* etat = new TxEtatVehicules(vue);
    // ZOV_MODELE names the model to copy; when it is unset or empty, Modele.FDB beside the
    // executable is used.
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    // Stays local until the base is open: on the early return the temporary directory is removed
    // with it.
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/VEHICULES.FDB");
    // The order of the tests matters: nothing is copied while a connection is already open, nor
    // when the model is absent. Callers read the 0 as "no record" and still draw what they can.
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : écrans des véhicules sans dossier\n", modele.toUtf8().constData());
        return 0;
    }
    // QFile::copy carries the permissions of the source over, so a read-only model would give a
    // copy that cannot be written.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    // Handing the directory over marks the base as opened by this sheet, which is what the
    // destructor of TxEtatVehicules tests.
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    ConnecterPatron();
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GM', 'Garage Martin', 'FR')"));
    });
    auto marque = [](const char* nom) {
        TxMarqueVehicule m = TxMarquesVehicule::Nouveau();
        m.Nom = QString::fromUtf8(nom);
        return TxMarquesVehicule::Enregistrer(m);
    };
    auto modeleDe = [](int32_t idMarque, const char* nom) {
        TxModeleVehicule m = TxModelesVehicule::Nouveau(idMarque);
        m.Nom = QString::fromUtf8(nom);
        return TxModelesVehicule::Enregistrer(m);
    };
    const int32_t renault = marque("Renault");
    const int32_t peugeot = marque("Peugeot");
    const int32_t clio = modeleDe(renault, "Clio");
    const int32_t p308 = modeleDe(peugeot, "308 SW");
    const int32_t durand = Client("DURAND", "Durand Sophie");
    const int32_t lefevre = Client("LEFEVRE", "Lefèvre Transports");
    // The parameters are what tells the sample vehicles apart; the registration details set in the
    // body are the same for all of them.
    auto vehicule = [](const char* immat, int32_t client, int32_t m, int32_t mo, int32_t km, const char* energie) {
        TxVehicule v = TxVehicules::Nouveau();
        v.Immatriculation = QString::fromUtf8(immat);
        v.IdClient = client;
        v.IdMarque = m;
        v.IdModele = mo;
        v.Kilometrage = km;
        v.Energie = QString::fromUtf8(energie);
        v.DateMec = DateHeure::Depuis(2019, 4, 12);
        v.VersionModele = QStringLiteral("1.5 dCi 90");
        v.Vin = QStringLiteral("VF1RFB00X62345678");
        v.Cnit = QStringLiteral("M10RENVP123A456");
        v.MasseF2 = 1650;
        v.Cylindree = 1461;
        v.PuissanceKw = 66;
        v.PuissanceFiscale = 5;
        v.PlacesAssises = 5;
        v.Co2 = 104;
        v.Couleur = QStringLiteral("Gris platine");
        v.Genre = QStringLiteral("VP");
        v.Note = QStringLiteral("Client fidèle, préfère les rendez-vous du matin.");
        return TxVehicules::Enregistrer(v);
    };
    const int32_t id = vehicule("AB-123-CD", durand, renault, clio, 84500, "GO");
    vehicule("EF-456-GH", lefevre, peugeot, p308, 132000, "ES");
    // Client 0 leaves the vehicle without a holder: it stands for one of the garage's own. Other
    // sheets find it again by its plate, GA-001-RA.
    const int32_t garage = vehicule("GA-001-RA", 0, renault, clio, 15, "EL");
    // Read back by id, so that the purchase details are added to the record just stored.
    TxVehicule achat = TxVehicules::Lire(garage);
    achat.DateAchat = DateHeure::Depuis(2026, 1, 12);
    achat.PrixAchat = Monnaie::DepuisEntier(14500);
    achat.AcheteA = QStringLiteral("Enchères VO Centre");
    TxVehicules::Enregistrer(achat);
    // A change of holder leaves a row of history.
    TxVehicule v = TxVehicules::Lire(id);
    // Nothing is written yet: the new holder, the checks, the work, the warranties and the
    // attachments go in together with the one save further down.
    v.IdClient = lefevre;
    // Its maintenance and warranties, dated from today for a steady sheet.
    const QDate jour = JourCourant();
    // Offsets count in days from today: date(-40) is forty days ago, date(20) is twenty days
    // ahead.
    auto date = [&](int jours) { return DateHeure::Depuis(jour.addDays(jours)); };
    TxControleVehicule c;
    c.Jour = date(-720);
    c.Limite = date(20);
    c.Centre = QStringLiteral("Autosur Tours Nord");
    c.Kilometrage = 61200;
    // The list takes a copy, and c is then reused: a field not assigned again keeps its value in
    // the next entry. The second check thus has the same centre, 15 days and 50 km before the
    // first.
    v.Controles << c;
    c.Jour = date(-735);
    c.Resultat = QStringLiteral("S");
    // Cleared on purpose, or the second check would inherit the deadline of the first, twenty days
    // ahead.
    c.Limite = DateHeure();
    c.Kilometrage = 61150;
    v.Controles << c;
    TxTravailVehicule t;
    t.NoteLe = date(-40);
    t.Libelle = QStringLiteral("Plaquettes de frein AV");
    t.Urgence = 3;
    v.Travaux << t;
    t.Libelle = QStringLiteral("Pneus AR, témoin d'usure proche");
    t.Urgence = 2;
    t.AvantKm = 90000;
    v.Travaux << t;
    t.Libelle = QStringLiteral("Kit de distribution");
    t.Urgence = 1;
    // Back to 0, since t still holds the 90000 km of the tyres; this last job is bound by a date
    // alone, 300 days ahead.
    t.AvantKm = 0;
    t.AvantLe = date(300);
    v.Travaux << t;
    TxGarantieVehicule g;
    g.Nature = QStringLiteral("CONSTRUCTEUR");
    // A fixed date, one day short of five years after the first registration of 2019-04-12, so
    // this warranty has run out whereas the next one still has 200 days to go.
    g.Fin = DateHeure::Depuis(2024, 4, 11);
    g.Km = 100000;
    v.Garanties << g;
    g.Nature = QStringLiteral("RIVURA");
    g.Libelle = QStringLiteral("boîte de vitesses");
    g.Fin = date(200);
    // Drops the 100000 km limit left over from the first warranty; the second ends by date only.
    g.Km = 0;
    v.Garanties << g;
    TxPieceJointeVehicule pj;
    pj.Nature = QStringLiteral("CARTE_GRISE");
    pj.NomFichier = QStringLiteral("carte-grise-AB-123-CD.pdf");
    // Filler bytes: only the size counts for the sheet, 180 × 1024 here and 1.5 × 1024 × 1024 for
    // the next file.
    pj.Contenu = QByteArray(184320, 'x');
    v.PiecesJointes << pj;
    pj.Nature = QStringLiteral("CONTROLE_TECHNIQUE");
    pj.NomFichier = QStringLiteral("proces-verbal-controle.pdf");
    pj.Contenu = QByteArray(1572864, 'x');
    v.PiecesJointes << pj;
    TxVehicules::Enregistrer(v);
    // Two documents carrying it, one a draft.
    Connexion().DansTransaction([&] {
        for (const char* numero : {"FA-2026-0142", ""}) {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, DATE_PIECE, NUMERO, ID_TIERS) "
                                                        "VALUES (?, '2026-02-18', ?, ?) RETURNING ID_PIECE"));
            // The number decides the rest of the row: with one, the type is FACCLI and the mileage
            // 84500; without, the type is ORCLI, the number NULL and the mileage 86120.
            q->LierPositions({*numero ? QStringLiteral("FACCLI") : QStringLiteral("ORCLI"),
                              *numero ? QVariant(QString::fromLatin1(numero)) : QVariant(), lefevre});
            q->Executer();
            TxVehiculeDePiece vp = VehiculeDePiece(id);
            vp.Kilometrage = *numero ? 84500 : 86120;
            QVector<TxVehiculeDePiece> vs{vp};
            // Saved in the same transaction as the document, whose new id is read from the
            // RETURNING column.
            EnregistrerVehiculesDocument(q->Champ(0).Entier64(), vs);
        }
    });
    // Dated by the save; the same day on every run.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("UPDATE VEHICULES_HISTORIQUE SET JUSQU_AU = '2026-02-20'")); });
    // Emptied last, so that the screens opened next read the makes and models just added and not a
    // list cached along the way.
    TxReferences::Vider();
    return id;
}

// Makes the widget fill the view, edge to edge. Call it once per view: Qt does not accept a second
// layout on the same widget.
void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

// The activation is handed back to the caller instead of being run here. The captured pointer is
// good as long as the view lives, since the view owns the list.
std::function<void()> PlancheListe(TxVue* vue, bool)
{
    Ouvrir(vue);
    auto* v = new TxVueVehicules(vue);
    v->SetCle(QStringLiteral("VEHICULES.FICHIER"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

// Builds a record form in the view, opens it on the given record and then turns to the wanted
// page; an empty page leaves the form where Ouvrir put it. F needs a constructor taking the view,
// and SetCle, Ouvrir and Sections. The view owns the form that is returned.
template <class F>
F* Fiche(TxVue* vue, const QString& cle, const QString& enreg, const QString& page)
{
    auto* f = new F(vue);
    f->SetCle(cle);
    Remplir(vue, f);
    f->Ouvrir(enreg);
    if (!page.isEmpty())
        f->Sections()->Activer(page);
    return f;
}

// Without a model Ouvrir gives 0, and the form is then opened with an empty argument and not with
// "0". The sheets for the notes and the maintenance do the same.
std::function<void()> PlancheCarte(TxVue* vue, bool)
{
    const int32_t id = Ouvrir(vue);
    Fiche<TxVueFicheVehicule>(vue, QStringLiteral("VEHICULES.FICHIER.FICHE"), id > 0 ? QString::number(id) : QString(),
                              QStringLiteral("CARTE_GRISE"));
    return {};
}

std::function<void()> PlancheNotes(TxVue* vue, bool)
{
    const int32_t id = Ouvrir(vue);
    Fiche<TxVueFicheVehicule>(vue, QStringLiteral("VEHICULES.FICHIER.FICHE"), id > 0 ? QString::number(id) : QString(),
                              QStringLiteral("NOTES"));
    return {};
}

std::function<void()> PlancheEntretien(TxVue* vue, bool)
{
    const int32_t id = Ouvrir(vue);
    Fiche<TxVueFicheVehicule>(vue, QStringLiteral("VEHICULES.FICHIER.FICHE"), id > 0 ? QString::number(id) : QString(),
                              QStringLiteral("ENTRETIEN"));
    return {};
}

// Ouvrir returns the id of AB-123-CD only, so the vehicle is looked up by its plate, which lets a
// sheet show another one. When nothing is proposed the id stays 0 and the form gets an empty
// argument.
std::function<void()> PlanchePage(TxVue* vue, const QString& section, const char* immat)
{
    Ouvrir(vue);
    int32_t id = 0;
    for (const TxVehiculePropose& p : TxVehicules::Proposer(QString::fromLatin1(immat), 0, 1))
        id = p.Id;
    Fiche<TxVueFicheVehicule>(vue, QStringLiteral("VEHICULES.FICHIER.FICHE"), id > 0 ? QString::number(id) : QString(),
                              section);
    return {};
}

std::function<void()> PlancheDocuments(TxVue* vue, bool) { return PlanchePage(vue, QStringLiteral("DOCUMENTS"), "AB-123-CD"); }
std::function<void()> PlanchePiecesJointes(TxVue* vue, bool)
{
    return PlanchePage(vue, QStringLiteral("PIECES_JOINTES"), "AB-123-CD");
}
// The garage's vehicle and not the customer's: it is the one Ouvrir gave a purchase price, 14500.
std::function<void()> PlancheRevient(TxVue* vue, bool) { return PlanchePage(vue, QStringLiteral("PRIX_REVIENT"), "GA-001-RA"); }

// The dialog drawn into the sheet at its first showing, then cancelled.
void Boite(TxVue* vue, const std::function<void()>& ouvrir)
{
    auto* image = new QLabel(vue);
    // The call returns the hook that was in place. It is put back after the dialog, or dialogs of
    // later sheets would still be drawn into this label.
    const auto avant = BoitesEnImage(image);
    ouvrir();
    SurMontrerModal = avant;
}

// This sheet opens no scratch base: the record is built in memory, passed to the dialog and
// dropped with the lambda. The sheets for the planned work and for the warranty follow the same
// pattern.
std::function<void()> PlancheBoiteControle(TxVue* vue, bool)
{
    Boite(vue, [] {
        TxControleVehicule c;
        c.Jour = DateHeure::Depuis(JourCourant().addDays(-3));
        c.Resultat = QStringLiteral("S");
        c.Centre = QStringLiteral("Autosur Tours Nord");
        c.Kilometrage = 84500;
        c.NumeroPv = QStringLiteral("PV-2291-0456");
        c.Note = QStringLiteral("Disques de frein AV usés, feu de position AR gauche.");
        SaisirControle(c, QStringLiteral("VL"), {}, QStringLiteral("Nouveau contrôle technique"));
    });
    return {};
}

std::function<void()> PlancheBoiteTravail(TxVue* vue, bool)
{
    Boite(vue, [] {
        TxTravailVehicule t;
        t.NoteLe = DateHeure::Depuis(JourCourant());
        t.Libelle = QStringLiteral("Plaquettes de frein AV");
        t.Urgence = 3;
        t.AvantKm = 90000;
        t.Note = QStringLiteral("Vu au contrôle, à faire au prochain passage.");
        SaisirTravailAPrevoir(t, QStringLiteral("Travail à prévoir"), false);
    });
    return {};
}

std::function<void()> PlancheBoiteGarantie(TxVue* vue, bool)
{
    Boite(vue, [] {
        TxGarantieVehicule g;
        g.Nature = QStringLiteral("EXTENSION");
        g.Libelle = QStringLiteral("moteur et boîte");
        // Two years from today, so the warranty shown is still running whenever the sheet is
        // drawn.
        g.Fin = DateHeure::Depuis(JourCourant().addYears(2));
        g.Km = 150000;
        g.Contrat = QStringLiteral("EXT-55120");
        SaisirGarantie(g, QStringLiteral("Nouvelle garantie"));
    });
    return {};
}

// The argument opens a new record with the plate already given, so there is no id to look up.
std::function<void()> PlancheNouveau(TxVue* vue, bool)
{
    Ouvrir(vue);
    auto* f = Fiche<TxVueFicheVehicule>(vue, QStringLiteral("VEHICULES.FICHIER.FICHE"), QStringLiteral("NOUVEAU:IMMAT=XY-987-ZT"),
                                        QString());
    // Sixteen characters, one short of the 17 of a full VIN, so the sheet shows the form with an
    // incomplete one.
    f->ChVin()->SetTexte(QStringLiteral("VF1RFB00X6234567"));
    return {};
}

std::function<void()> PlancheMarque(TxVue* vue, bool)
{
    Ouvrir(vue);
    const int32_t id = TxMarquesVehicule::Trouver(QStringLiteral("Renault"), false);
    Fiche<TxVueFicheMarqueVehicule>(vue, QStringLiteral("VEHICULES.MARQUES.FICHE"), QString::number(id), QString());
    return {};
}

// The argument asks for a new model under Peugeot. The name goes into the field only after the
// form is open, and nothing is saved.
std::function<void()> PlancheModele(TxVue* vue, bool)
{
    Ouvrir(vue);
    const int32_t id = TxMarquesVehicule::Trouver(QStringLiteral("Peugeot"), false);
    auto* f = Fiche<TxVueFicheModeleVehicule>(vue, QStringLiteral("VEHICULES.MODELES.FICHE"), ArgumentNouveauModele(id), QString());
    f->ChNom()->SetTexte(QStringLiteral("2008"));
    return {};
}

std::function<void()> PlancheModeles(TxVue* vue, bool)
{
    Ouvrir(vue);
    auto* v = new TxVueModelesVehicule(vue);
    v->SetCle(QStringLiteral("VEHICULES.MODELES"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

std::function<void()> PlancheControles(TxVue* vue, bool)
{
    if (Ouvrir(vue) > 0) {
        // One overdue, one already reminded, the garage's own one; the
        // one-off pass of the screen first, so that it keeps these dates.
        TxVehicules::AppliquerRegleCt();
        // Counted from the current date, so the picture holds on any day: EF-456-GH is six days
        // late and GA-001-RA has 45 days left.
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("UPDATE VEHICULES SET CT_ECHEANCE = DATEADD(DAY, -6, CURRENT_DATE), CT_ATTENDU = 'CV' "
                                                "WHERE IMMATRICULATION = 'EF-456-GH'"));
            Connexion().Executer(QStringLiteral("UPDATE VEHICULES SET CT_ECHEANCE = DATEADD(DAY, 45, CURRENT_DATE), CT_ATTENDU = 'PER' "
                                                "WHERE IMMATRICULATION = 'GA-001-RA'"));
        });
        // AB-123-CD is left out of the two updates above; it only gets a reminder.
        for (const TxVehiculePropose& p : TxVehicules::Proposer(QStringLiteral("AB-123-CD"), 0, 1))
            TxVehicules::NoterRelance(p.Id, QStringLiteral("AUTRE"), QString(), DateHeure());
    }
    // Outside the test on Ouvrir, so the sheet still shows the screen, without data, when there is
    // no model.
    auto* v = new TxVueControlesTechniques(vue);
    v->SetCle(QStringLiteral("VEHICULES.CONTROLES"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

std::function<void()> PlancheClient(TxVue* vue, bool)
{
    Ouvrir(vue);
    InstallerEcransVehicules();
    // LEFEVRE holds two vehicles, EF-456-GH from the start and AB-123-CD since the change of
    // holder in Ouvrir; DURAND has none left. The query is run only with an open base, and 0 leads
    // to an empty argument.
    const int32_t id = Connexion().EstOuverte()
                           ? Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'LEFEVRE'"), {}, 0)
                           : 0;
    auto* f = new TxVueFicheClient(vue);
    f->SetCle(QStringLiteral("TIERS.CLIENTS.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(id > 0 ? QString::number(id) : QString());
    f->Sections()->Activer(QStringLiteral("VEHICULES"));
    return {};
}

// The stock: the garage's vehicle kept out for the transfer dialog, two
// stock vehicles (one under its cost price) and a sold one; the id of the
// first stock vehicle, 0 without a model.
int32_t OuvrirParc(TxVue* vue)
{
    if (Ouvrir(vue) <= 0)
        return 0;
    int32_t premier = 0;
    auto stock = [&](const char* immat, const char* marque, const char* modele, const char* genre, int achat, int vente,
                     const char* statut) {
        TxVehicule v = TxVehicules::Nouveau();
        v.Immatriculation = QString::fromLatin1(immat);
        // A vehicle given without a plate gets a VIN, so that it can still be identified.
        if (!*immat)
            v.Vin = QStringLiteral("VF1RJB00X71234567");
        // Renault and Peugeot are found, since Ouvrir saved them; Citroën is not, and is created
        // just below.
        v.IdMarque = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_MARQUE FROM MARQUES_VEHICULE WHERE NOM = ?"),
                                                {QString::fromUtf8(marque)}, 0);
        if (v.IdMarque <= 0) {
            TxMarqueVehicule m = TxMarquesVehicule::Nouveau();
            m.Nom = QString::fromUtf8(marque);
            v.IdMarque = TxMarquesVehicule::Enregistrer(m);
        }
        TxModeleVehicule mo = TxModelesVehicule::Nouveau(v.IdMarque);
        mo.Nom = QString::fromUtf8(modele);
        v.IdModele = TxModelesVehicule::Enregistrer(mo);
        v.Kilometrage = *genre == 'N' ? 10 : 64200;
        v.DateMec = DateHeure::Depuis(2021, 6, 3);
        TxVehiculeParc r = TxParcVO::Nouveau(QString::fromLatin1(genre));
        r.DateEntree = DateHeure::Depuis(2026, 1, 8);
        r.FactureAchat = false;
        r.Vendeur = QStringLiteral("Enchères VO Centre");
        r.DateAchat = r.DateEntree;
        // The amount fills one of two fields. Under the margin scheme no VAT is deducted on the
        // purchase, so the price is kept with tax; otherwise it is kept without. The sale price is
        // with tax in both cases.
        if (r.SurLaMarge())
            r.PrixAchatTTC = Monnaie::DepuisEntier(achat);
        else
            r.PrixAchatHT = Monnaie::DepuisEntier(achat);
        r.PrixVenteTTC = Monnaie::DepuisEntier(vente);
        const int32_t id = TxParcVO::Enregistrer(v, r);
        // The status is written straight to the table once the row exists; an empty one keeps what
        // the save has set.
        if (*statut)
            Connexion().DansTransaction([&] {
                Connexion().Executer(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = ? WHERE ID_VOVN = ?"),
                                     {QString::fromLatin1(statut), id});
            });
        // Only the first call sets it, so the order of the calls below decides which vehicle the
        // sale dialog and the editor work on: the 208 Allure.
        if (!premier)
            premier = id;
    };
    stock("FG-210-KL", "Peugeot", "208 Allure", "VO", 9800, 12900, "VENTE");
    // On sale at 10900 after a purchase at 11200, a loss of 300.
    stock("HJ-331-MN", "Renault", "Mégane Estate", "VO", 11200, 10900, "");
    stock("", "Renault", "Captur E-Tech", "VN", 24100, 31500, "");
    stock("KL-442-OP", "Citroën", "C3", "VO", 6500, 8400, "VENDU");
    return premier;
}

std::function<void()> PlancheParc(TxVue* vue, bool)
{
    OuvrirParc(vue);
    auto* v = new TxVueParcVO(vue);
    v->SetCle(QStringLiteral("VOVN.PARC"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

std::function<void()> PlancheBascule(TxVue* vue, bool)
{
    OuvrirParc(vue);
    Boite(vue, [] {
        // The dialog object lives on the stack of the lambda: the call to MontrerModal has to
        // return before it is destroyed, and the other dialog sheets built this way rely on that
        // too.
        TxBoiteBascule b;
        b.Cocher(0, true);
        MontrerModal(b.Form());
    });
    return {};
}

std::function<void()> PlancheVente(TxVue* vue, bool)
{
    const int32_t id = OuvrirParc(vue);
    Boite(vue, [id] {
        // Without a model there is no vehicle to sell: no dialog is built and the label stays
        // empty.
        if (id <= 0)
            return;
        TxBoiteVente b(id);
        b.PoserAcheteur(Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DURAND'"), {}, 0));
        MontrerModal(b.Form());
    });
    return {};
}

std::function<void()> PlancheComptes(TxVue* vue, bool)
{
    OuvrirParc(vue);
    // Stored before the dialog opens, and only when there is a base.
    if (Connexion().EstOuverte())
        TxPreferences::Ecrire(QStringLiteral("VOVN.COMPTE_VO"), QStringLiteral("707100"));
    Boite(vue, [] { xComptesDeVente(); });
    return {};
}

std::function<void()> PlancheLivrePolice(TxVue* vue, bool)
{
    OuvrirParc(vue);
    // Takes the register number away from vehicles with status VENTE, among them the 208 Allure,
    // before the dialog is built.
    if (Connexion().EstOuverte())
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = NULL WHERE STATUT = 'VENTE'"));
        });
    Boite(vue, [] {
        TxBoiteLivrePolice b;
        MontrerModal(b.Form());
    });
    return {};
}

// The stock vehicle's form on its "Achat/Vente" page: a used vehicle under
// the margin scheme, a new one under normal VAT.
std::function<void()> PlancheFicheVO(TxVue* vue, const char* genre)
{
    OuvrirParc(vue);
    // The lowest id of that kind. For VN there is a single candidate, the Captur; for VO the
    // minimum settles the choice between several.
    const int32_t id = Connexion().ScalaireEntier(QStringLiteral("SELECT MIN(ID_VOVN) FROM VOVN_VEHICULES WHERE GENRE = ?"),
                                                  {QString::fromLatin1(genre)}, 0);
    // The used vehicle bought from a customer of the file, paid by transfer.
    if (id > 0 && QLatin1String(genre) == QLatin1String("VO"))
        Connexion().DansTransaction([id] {
            // The seller is written both as a link to the customer and as plain name and address,
            // which are separate columns.
            Connexion().Executer(
                QStringLiteral("UPDATE VOVN_VEHICULES SET ID_TIERS_VENDEUR = (SELECT ID_TIERS FROM TIERS WHERE CODE = 'DURAND'), "
                               "VENDEUR = 'Durand Sophie', VENDEUR_ADRESSE = '12 rue des Lilas, 37000 Tours', "
                               "REGLEMENT_ACHAT = 'Virement' WHERE ID_VOVN = ?"),
                {id});
        });
    Fiche<TxVueFicheVO>(vue, QStringLiteral("VOVN.PARC.FICHE"), id > 0 ? QString::number(id) : QString(),
                        QStringLiteral("ACHAT_VENTE"));
    return {};
}
// The registration takes a function of the view and a bool, so the kind of vehicle is fixed in
// these two small wrappers.
std::function<void()> PlancheFicheMarge(TxVue* vue, bool) { return PlancheFicheVO(vue, "VO"); }
std::function<void()> PlancheFicheTva(TxVue* vue, bool) { return PlancheFicheVO(vue, "VN"); }

std::function<void()> PlancheReserve(TxVue* vue, bool)
{
    OuvrirParc(vue);
    Boite(vue, [] {
        TxBoiteReserve b(0, QStringLiteral("Jean Voisin"));
        MontrerModal(b.Form());
    });
    return {};
}

// The seller's identity document, and the margin VAT help on a vehicle's figures.
std::function<void()> PlanchePiece(TxVue* vue, bool)
{
    OuvrirParc(vue);
    // The identity details belong to a record made in memory, which is not saved to the stock.
    Boite(vue, [] {
        TxVehiculeParc p;
        p.PieceNature = QStringLiteral("Passeport");
        p.PieceNumero = QStringLiteral("19AB12345");
        p.PieceDate = DateHeure::Depuis(QDate(2019, 6, 4));
        p.PieceAutorite = QStringLiteral("Préfecture du Rhône");
        TxBoitePiece b(p);
        MontrerModal(b.Form());
    });
    return {};
}
std::function<void()> PlancheAideTva(TxVue* vue, bool)
{
    OuvrirParc(vue);
    Boite(vue, [] {
        TxVehiculeParc p;
        p.Genre = QStringLiteral("VO");
        p.TypeTva = QStringLiteral("MARGE");
        // Raw units here, not the whole amounts DepuisEntier takes. The margin is 129000000 -
        // 98000000 = 31000000 units; tax included and at 20 %, it contains 20/120 of VAT, about
        // 5166667 units.
        p.PrixAchatTTC = Monnaie::DepuisUnites(98000000);
        p.PrixVenteTTC = Monnaie::DepuisUnites(129000000);
        p.TauxTvaMarge = 20;
        TxBoiteAideTva b(p);
        MontrerModal(b.Form());
    });
    return {};
}

// Looks the customer up by code, since Ouvrir does not return its id. Gives 0 when there is no
// such row.
int32_t Durand()
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DURAND'"), {}, 0);
}

std::function<void()> PlancheParcAVendre(TxVue* vue, bool)
{
    OuvrirParc(vue);
    Boite(vue, [] {
        TxBoiteParcAVendre b({});
        // Without a model the list has no row to tick, hence the test.
        if (b.Tab()->NbLignes() > 0)
            b.Cocher(0, true);
        MontrerModal(b.Form());
    });
    return {};
}

std::function<void()> PlancheReprise(TxVue* vue, bool)
{
    OuvrirParc(vue);
    Boite(vue, [] {
        TxBoiteReprise b(Durand());
        b.Zones()->NbValeur->SetValeur(3500);
        MontrerModal(b.Form());
    });
    return {};
}

// The editor in « Vente VO/VN »: the invoice the sale dialog prepares.
class TxRetraitEditeurVO : public QObject {
public:
    using QObject::QObject;
    // Takes back the two process-wide settings made by PlancheEditeurVO, so that an editor opened
    // by a later sheet does not inherit them. The view owns this object, so this happens when the
    // sheet is destroyed.
    ~TxRetraitEditeurVO() override
    {
        ClasseExtensionDocument = nullptr;
        TxPiecesVente::DefinirAppuisTotaux({});
    }
};

std::function<void()> PlancheEditeurVO(TxVue* vue, bool)
{
    const int32_t id = OuvrirParc(vue);
    if (id <= 0)
        return {};
    // Placed after the test on the id and before the two installations: it exists only when there
    // is something to take back.
    new TxRetraitEditeurVO(vue);
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerExtensionVO();
    // The MARGE code has to be there before the invoice is prepared. Its rate is 0 because an
    // invoice under the margin scheme shows no VAT of its own.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) "
                                            "VALUES ('MARGE', 'TVA sur la marge', 0, TRUE) MATCHING (CODE)"));
    });
    TxPieceVente p;
    try {
        // The buyer is DURAND and the price 12500, which is 400 under the 12900 asked for the 208
        // Allure. A refusal by the data layer arrives as an exception; it is reported on stderr
        // and leaves this sheet empty without stopping the others.
        p = TxVentesVO::FactureDeVente(id, Durand(), DateHeure::Aujourdhui(), Monnaie::DepuisEntier(12500), {});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Vente du parc impossible : %s\n", e.what());
        return {};
    }
    auto* f = new TxVueFicheDevis(vue);
    f->SetCle(QStringLiteral("VENTES.FACTURES.FICHE"));
    // Placed by hand and not through Remplir: the size is that of the registered sheet, 1200 by
    // 760, brought to the scale of the view.
    f->setGeometry(0, 0, vue->Echelle(1200), vue->Echelle(760));
    // The invoice is not in the database: it is left with the pending documents, and the value
    // returned tells the form which one to pick up.
    f->Ouvrir(DeposerPieceEnAttente(p));
    // No layout takes charge of the form, and Qt keeps a child hidden when it is added to a parent
    // already on screen, hence the explicit call.
    f->show();
    return {};
}

// Evaluated when the program starts, which is what registers the sheets; nothing has to call it.
// The chain runs from left to right and stops at the first registration that returns false, so the
// sheets after it would be absent from the gallery. Add a new sheet as one more term, with its
// name, its size (width, then height) and its function.
const bool Inscrites = InscrirePlanche(QStringLiteral("vehicules-controles"), QSize(1720, 360), PlancheControles)
    && InscrirePlanche(QStringLiteral("client-vehicules"), QSize(1000, 720), PlancheClient)
    && InscrirePlanche(QStringLiteral("vehicules-liste"), QSize(1200, 520), PlancheListe)
    && InscrirePlanche(QStringLiteral("vehicule-carte-grise"), QSize(1100, 860), PlancheCarte)
    && InscrirePlanche(QStringLiteral("vehicule-notes"), QSize(1100, 860), PlancheNotes)
    && InscrirePlanche(QStringLiteral("vehicule-entretien"), QSize(1100, 860), PlancheEntretien)
    && InscrirePlanche(QStringLiteral("vehicule-documents"), QSize(1100, 860), PlancheDocuments)
    && InscrirePlanche(QStringLiteral("vehicule-pieces-jointes"), QSize(1100, 860), PlanchePiecesJointes)
    && InscrirePlanche(QStringLiteral("vehicule-prix-revient"), QSize(1100, 860), PlancheRevient)
    && InscrirePlanche(QStringLiteral("vehicule-boite-controle"), QSize(740, 420), PlancheBoiteControle)
    && InscrirePlanche(QStringLiteral("vehicule-boite-travail"), QSize(740, 400), PlancheBoiteTravail)
    && InscrirePlanche(QStringLiteral("vehicule-boite-garantie"), QSize(740, 300), PlancheBoiteGarantie)
    && InscrirePlanche(QStringLiteral("vehicule-nouveau"), QSize(1100, 860), PlancheNouveau)
    && InscrirePlanche(QStringLiteral("vehicule-marque"), QSize(700, 360), PlancheMarque)
    && InscrirePlanche(QStringLiteral("vehicule-modele"), QSize(700, 390), PlancheModele)
    && InscrirePlanche(QStringLiteral("vehicules-modeles"), QSize(900, 400), PlancheModeles)
    && InscrirePlanche(QStringLiteral("parc-vo-liste"), QSize(1500, 420), PlancheParc)
    && InscrirePlanche(QStringLiteral("parc-vo-bascule"), QSize(880, 540), PlancheBascule)
    && InscrirePlanche(QStringLiteral("parc-vo-vente"), QSize(640, 500), PlancheVente)
    && InscrirePlanche(QStringLiteral("parc-vo-comptes"), QSize(540, 290), PlancheComptes)
    && InscrirePlanche(QStringLiteral("parc-vo-livre-police"), QSize(560, 270), PlancheLivrePolice)
    && InscrirePlanche(QStringLiteral("parc-vo-fiche-marge"), QSize(1100, 860), PlancheFicheMarge)
    && InscrirePlanche(QStringLiteral("parc-vo-fiche-tva"), QSize(1100, 860), PlancheFicheTva)
    && InscrirePlanche(QStringLiteral("parc-vo-reserve"), QSize(540, 232), PlancheReserve)
    && InscrirePlanche(QStringLiteral("parc-vo-a-vendre"), QSize(900, 520), PlancheParcAVendre)
    && InscrirePlanche(QStringLiteral("parc-vo-reprise"), QSize(600, 260), PlancheReprise)
    && InscrirePlanche(QStringLiteral("editeur-vente-vo"), QSize(1200, 760), PlancheEditeurVO)
    && InscrirePlanche(QStringLiteral("parc-vo-piece"), QSize(540, 290), PlanchePiece)
    && InscrirePlanche(QStringLiteral("parc-vo-aide-tva"), QSize(820, 500), PlancheAideTva);

} // namespace galerie_planche_vehicules

} // namespace zov::test
