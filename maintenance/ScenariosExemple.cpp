/*
 * Plays the scenarios of a sample set as sales documents, transformations, follow-ups and
 * payments, through the data layer's own operations. JouerScenarios loads the scenarios with their
 * customers, then keeps picking the earliest next step and hands it to CreerPiece,
 * TransformerPiece, ReglerPiece or a direct call. A TxScenario carries what one step leaves to the
 * next: the documents made so far, by kind word, and the latest one. Customers and articles are
 * resolved by code through TxJeuExemple::Reference, so they have to be in place beforehand. An
 * unknown kind word or a citation without a document throws EZov, which leaves JouerScenarios with
 * the earlier steps already played.
 */
#include "maintenance/ScenariosExemple.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Reparation.h"
#include "core/Types.h"
#include "data/catalogue/Articles.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/TarifPiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/documents/Ventes.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "maintenance/JeuExemple.h"

#include <QDate>
#include <QHash>

namespace zov {

namespace {

// The key is taken as Latin-1, so the keys written in this code stay plain ASCII; a QJsonObject
// converts to TxObjetJson by itself at the call.
QString Texte(const TxObjetJson& o, const char* cle, const QString& defaut = {})
{
    return JsonTexte(o, QString::fromLatin1(cle), defaut);
}

bool Present(const QJsonObject& o, const char* cle)
{
    return JsonPresent(o, QString::fromLatin1(cle));
}

void ChaqueObjet(const QJsonObject& e, const char* cle, const std::function<void(const QJsonObject&)>& f)
{
    JsonChaqueObjet(e, QString::fromLatin1(cle), f);
}

// One scenario's state, dropped at its end.
struct TxScenario {
    // Set once when the scenario is loaded; CreerPiece addresses its documents to this customer,
    // while a payment takes its party from the due dates it settles.
    int32_t IdClient = 0;
    // Two keys lead to a document: its kind word, which points at the latest of that word, and the
    // word with its rank. After two invoices, "facture" and "facture#2" give the second and
    // "facture#1" the first.
    QHash<QString, qint64> Pieces;
    // Counted by the word of the step and not by the kind code: "or" and "ordre_reparation" make
    // the same kind of document but are numbered apart.
    QHash<QString, int> Compteurs;
    // 0 until a first document is noted.
    qint64 Derniere = 0;
    // Display numbers in order of creation, joined by commas for the log line that closes the
    // scenario.
    QString Numeros;

    // The document a step works on: the one named by "de", or without "de" the latest one of the
    // scenario, whatever its kind. The name is trimmed and lowercased because the words given to
    // NoterPiece are too.
    qint64 PieceCitee(const QJsonObject& etape) const
    {
        const QString cle = Texte(etape, "de").trimmed().toLower();
        if (cle.isEmpty())
            return Derniere;
        const auto it = Pieces.constFind(cle);
        if (it == Pieces.constEnd())
            throw EZov(Format(Traduire(QStringLiteral("Le scénario cite le document « %s », qui n'a pas été créé.")), {cle}));
        return *it;
    }

    // Called once the document is saved; from then on the scenario's later steps can cite it.
    void NoterPiece(const QString& cle, qint64 id, const QString& numero)
    {
        // A word not met before starts at 0 in the hash, so its first document has rank 1.
        const int n = ++Compteurs[cle];
        // Replaces the previous document of the same word, which stays reachable by its ranked
        // key.
        Pieces.insert(cle, id);
        Pieces.insert(cle + u'#' + QString::number(n), id);
        Derniere = id;
        if (!Numeros.isEmpty())
            Numeros += QStringLiteral(", ");
        Numeros += numero;
    }
};

// A composed article's line followed by its component lines, as the editor
// writes them: the heading carries no price of its own, each component takes
// its tariff and a fixed-price kit spreads its price over them, so that the
// kit is valued, counted and moved by its components.
void AjouterComposants(QVector<TxLigneVente>& lignes, const TxPieceVente& piece, const QString& famille, bool prixTape,
                       Monnaie prixTapeHt)
{
    // Index of the first component to come; the heading is the line just before it.
    const int debut = int(lignes.size());
    // This reference into the list holds until the first append, which may move the lines; the
    // loop below therefore works from the copy "tete".
    TxLigneVente& entete = lignes.last();
    const TxArticle article = TxArticles::Lire(entete.IdArticle);
    // Read before the heading's price is cleared: the typed price when there is one, else the
    // article's base price.
    const Monnaie prix = prixTape ? prixTapeHt : article.PrixBaseHt;
    entete.PrixUnitaireHt = Monnaie();
    // Copied after the price is cleared, with the quantity, depot, discount and VAT that the
    // components take from it.
    const TxLigneVente tete = entete;
    for (const TxComposanteArticle& c : article.Composantes) {
        if (c.IdComposant <= 0)
            continue;
        TxLigneVente l;
        l.Vider();
        TxPiecesVente::RemplirLigneArticle(l, c.IdComposant);
        // A designation given in the composition replaces the component's own label; the formatted
        // text is emptied with it, as it would still hold the former label.
        if (!Rogner(c.Designation).isEmpty()) {
            l.Libelle = c.Designation;
            l.Rtf.clear();
        }
        // Orders go on from the heading: with the heading at 3, its components get 4, 5 and so on.
        l.Ordre = int32_t(lignes.size()) + 1;
        l.OrdreParent = tete.Ordre;
        // The quantity for one kit is kept beside the total one: 2 kits of 3 pieces give a
        // composition of 3 and a line quantity of 6.
        l.QuantiteComposition = c.Quantite;
        l.PoserQuantite(tete.Quantite * c.Quantite);
        l.NonImprimable = !c.Imprimer;
        l.IdDepot = tete.IdDepot;
        l.NonCompris = tete.NonCompris;
        // Kept before PoserTvaLigne sets the VAT for this document, since ActualiserCompte is
        // given the code the line had before.
        const QString code = l.CodeTva;
        TxPiecesVente::PoserTvaLigne(piece, l);
        l.ActualiserCompte(code, false);
        piece.AppliquerTarif(l, famille);
        // Comes after the line's own VAT and tariff, so that a fixed-price kit has the heading's
        // VAT on its components.
        if (article.ComposeImpose)
            tete.CopierTva(l);
        // A discount on the heading replaces the one the tariff gave; with none on the heading,
        // the component keeps its own.
        if (tete.Remise != 0)
            l.Remise = tete.Remise;
        lignes.append(l);
    }
    const int fin = int(lignes.size()) - 1;
    // Prices are spread when at least one component was added, the price was typed or is imposed
    // by the article, and it is above zero. In the other cases the components stay at their
    // tariff.
    if (fin >= debut && (prixTape || article.ComposeImpose) && prix > Monnaie())
        TxPiecesVente::RepartirPrix(lignes, debut, fin, prix, tete.Quantite, false);
}

// Builds the document's lines from "lignes", the kind of a line following from the first key found
// in the order tested. A "remise" alone makes a discount line, but beside "article" it is that
// article's own discount: {"remise": 5} gives a REMISE line, {"article": "X", "remise": 5} an
// article line at 5. The document must already have its customer and date, as the tariff is
// applied from it.
QVector<TxLigneVente> LignesDuScenario(const QJsonObject& etape, const TxPieceVente& piece)
{
    QVector<TxLigneVente> lignes;
    const QString famille = TxPiecesVente::FamilleClient(piece.IdTiers);
    ChaqueObjet(etape, "lignes", [&](const QJsonObject& o) {
        TxLigneVente l;
        l.Vider();
        if (Present(o, "titre")) {
            l.TypeLigne = QStringLiteral("TITRE");
            l.Libelle = Texte(o, "titre");
        } else if (Present(o, "texte")) {
            l.TypeLigne = QStringLiteral("TEXTE");
            l.Libelle = Texte(o, "texte");
        } else if (Present(o, "sous_total")) {
            l.TypeLigne = QStringLiteral("SOUS_TOTAL");
            l.Libelle = Texte(o, "libelle", Traduire(QStringLiteral("Sous-total")));
        } else if (Present(o, "vehicule")) {
            l.TypeLigne = QStringLiteral("TITRE");
            l.Libelle = Texte(o, "vehicule");
            // A plate that is not found leaves a plain title; a known one also makes the title the
            // head of that vehicle's section.
            if (const int32_t v = TxVehicules::ImmatriculationPrise(l.Libelle, 0); v > 0)
                l.SectionVehicule = VehiculeDePiece(v).Cle();
        } else if (!Present(o, "remise") || Present(o, "article")) {
            const QString article = Texte(o, "article");
            const int32_t id = TxJeuExemple::Reference(QStringLiteral("ART"), article, true);
            const auto [g1, g2] = TxJeuExemple::ValeursArticle(id, Texte(o, "gamme"));
            TxPiecesVente::RemplirLigneArticle(l, id, g1, g2);
            if (Present(o, "quantite")) {
                const double q = JsonNombre(o, QStringLiteral("quantite"), 1);
                // A line with dimensions has its quantity set through PoserQuantite, the others
                // directly. Without "quantite" the line keeps what RemplirLigneArticle put there.
                if (l.Dimensionnee())
                    l.PoserQuantite(q);
                else
                    l.Quantite = q;
            }
            // A price given in the set stands in for the tariff and is marked as typed by hand;
            // otherwise the tariff is applied, after the quantity so that the line already carries
            // it.
            if (Present(o, "prix")) {
                l.PrixUnitaireHt = JsonMonnaie(o, QStringLiteral("prix"), Monnaie());
                l.OriginePrix = QStringLiteral("MANUEL");
            } else {
                piece.AppliquerTarif(l, famille);
            }
            // After the tariff, so that the discount of the set replaces the one the tariff may
            // have put.
            if (Present(o, "remise"))
                l.Remise = JsonNombre(o, QStringLiteral("remise"), 0);
            if (Present(o, "libelle"))
                l.Libelle = Texte(o, "libelle");
            l.IdDepot = TxJeuExemple::Reference(QStringLiteral("DEP"), Texte(o, "depot"), false);
            l.NonCompris = JsonBooleen(o, QStringLiteral("non_compris"), false);
        } else {
            l.TypeLigne = QStringLiteral("REMISE");
            l.Libelle = Texte(o, "libelle", Traduire(QStringLiteral("Remise")));
            l.Remise = JsonNombre(o, QStringLiteral("remise"), 0);
            l.Quantite = 1;
        }
        // Counts the component lines too: a kit at 1 with two components at 2 and 3 puts the next
        // line at 4.
        l.Ordre = int32_t(lignes.size()) + 1;
        lignes.append(l);
        // The components follow once the heading is in the list, since AjouterComposants starts
        // from the last line. The price passed comes from the local line, which the clearing of
        // the heading in the list does not touch.
        if (l.EstArticle() && l.IdArticle > 0 && l.TypeArticle.compare(QLatin1String("COMPOSE"), Qt::CaseInsensitive) == 0)
            AjouterComposants(lignes, piece, famille, Present(o, "prix"), l.PrixUnitaireHt);
    });
    return lignes;
}

// A plate that is not found adds nothing and raises no error.
void AjouterVehiculePiece(TxPieceVente& p, const QString& immatriculation)
{
    if (const int32_t v = TxVehicules::ImmatriculationPrise(immatriculation, 0); v > 0)
        p.Vehicules.append(VehiculeDePiece(v));
}

// Puts the vehicles of the step on the document, then the mileage and the works to plan.
// "vehicule" goes in before the list "vehicules", and the first one in place receives the mileage
// and the works that name no plate.
void PoserVehiculesPiece(TxPieceVente& p, const QJsonObject& etape)
{
    if (p.EstAchat())
        return;
    const QString vehicule = Texte(etape, "vehicule");
    if (!vehicule.isEmpty())
        AjouterVehiculePiece(p, vehicule);
    if (const auto t = JsonTableau(etape, QStringLiteral("vehicules")))
        for (const QJsonValue& v : *t)
            AjouterVehiculePiece(p, TexteJson(v));
    // Mileage and works both lean on the first vehicle, so without one they are left out.
    if (p.Vehicules.isEmpty())
        return;
    if (Present(etape, "km"))
        p.Vehicules.first().Kilometrage = JsonEntier(etape, QStringLiteral("km"), 0);
    ChaqueObjet(etape, "travaux", [&](const QJsonObject& o) {
        TxTravailDePiece t;
        t.Vider();
        t.Urgence = 2;
        t.IdVehicule = Present(o, "vehicule") ? TxVehicules::ImmatriculationPrise(Texte(o, "vehicule"), 0) : p.Vehicules.first().IdVehicule;
        t.Libelle = Texte(o, "libelle");
        t.Urgence = JsonEntier(o, QStringLiteral("urgence"), 2);
        t.AvantKm = JsonEntier(o, QStringLiteral("avant_km"), 0);
        p.Travaux.append(t);
    });
}

// Fills the workshop part of a repair order and leaves the other kinds untouched. DatePiece must
// be set before, as the entry time and the earliest return date are reckoned from it.
void PoserReparation(TxPieceVente& p, const QJsonObject& etape)
{
    if (p.TypePiece != QLatin1String("ORCLI"))
        return;
    DateHeure heure;
    const bool lue = LireHeure(Texte(etape, "entree_heure", QStringLiteral("8h")).trimmed().toLower(), heure);
    // The hour is added as a part of a day: "8h" is 8/24, a third of a day after midnight. An hour
    // that cannot be read leaves the entry at midnight of the document's day.
    p.Reparation.EntreeLe = (lue && heure.Jours() >= 0) ? p.DatePiece.SansHeure() + heure.Jours() : p.DatePiece.SansHeure();
    if (Present(etape, "restitution_dans")) {
        // Counted from today and not from the document's date, then raised to the document's day
        // if earlier: on the 15th, -5 gives the 10th, which becomes the 12th for an order dated
        // the 12th.
        const DateHeure d = TxJeuExemple::Aujourdhui() + JsonEntier(etape, QStringLiteral("restitution_dans"), 0);
        p.DateLivraison = d < p.DatePiece.SansHeure() ? p.DatePiece.SansHeure() : d;
    }
    if (Present(etape, "restitution_heure")) {
        DateHeure h;
        // An unreadable hour leaves the field as it was.
        if (LireHeure(Texte(etape, "restitution_heure").trimmed().toLower(), h) && h.Jours() >= 0)
            p.Reparation.HeureRestitution = h;
    }
    if (Present(etape, "etat_atelier"))
        p.Reparation.EtatAtelier = Texte(etape, "etat_atelier").trimmed().toUpper();
    // The value is the way the customer agreed, and its presence alone marks the agreement. It is
    // dated at the vehicle's entry, hence after EntreeLe is set.
    if (Present(etape, "accord")) {
        p.Reparation.Accord = true;
        p.Reparation.AccordMode = Texte(etape, "accord").trimmed().toUpper();
        p.Reparation.AccordLe = p.Reparation.EntreeLe;
    }
}

// Saving, freezing and recording: the end of a creation and of a transformation.
void Conclure(TxScenario& s, TxPieceVente& p, const QJsonObject& etape, const QString& cle)
{
    if (JsonBooleen(etape, QStringLiteral("brouillon"), false))
        TxPiecesVente::EnregistrerBrouillon(p);
    else
        TxPiecesVente::EnregistrerValide(p);
    // Freezing is asked for invoices, credit notes, deposits and deposit credit notes; on another
    // kind "valider" has no effect here.
    if (JsonBooleen(etape, QStringLiteral("valider"), false) && (p.EstFacture() || p.EstAvoir() || p.EstAcompte() || p.EstAvoirAcompte()))
        TxPiecesVente::Figer(p.Id);
    // Last, as the id and the number are read from the saved document.
    s.NoterPiece(cle, p.Id, p.NumeroAffiche());
}

// Makes a new document from the customer's defaults, overlays the fields of the step, then adds
// lines, vehicles and workshop data in that order before saving. "mot" is the key the document is
// remembered by, "type" the code it is created with.
void CreerPiece(TxScenario& s, const QJsonObject& etape, const QString& mot, const QString& type)
{
    TxPieceVente p = TxPiecesVente::NouvellePourClient(s.IdClient, type);
    p.DatePiece = TxScenariosExemple::DateDuScenario(etape);
    // Validity is in days from the document's date, so that date comes first: a quote of the 3rd
    // with 30 days runs to 30 days after the 3rd.
    if (p.EstDevis())
        p.DateValidite = p.DatePiece + JsonEntier(etape, QStringLiteral("validite"), 30);
    p.Objet = Texte(etape, "objet");
    p.ReferenceClient = Texte(etape, "reference");
    p.Note = Texte(etape, "note");
    if (Present(etape, "acompte"))
        p.AcompteTaux = JsonNombre(etape, QStringLiteral("acompte"), 0);
    // Without the key, the payment mode that NouvellePourClient chose stays.
    p.ModeReglement = Texte(etape, "mode_reglement", p.ModeReglement);
    if (Present(etape, "classeur"))
        p.IdClasseur = TxJeuExemple::Reference(QStringLiteral("CLS"), Texte(etape, "classeur"), false);
    if (Present(etape, "depot"))
        p.IdDepot = TxJeuExemple::Reference(QStringLiteral("DEP"), Texte(etape, "depot"), false);
    if (Present(etape, "representant"))
        p.IdRepresentant = TxJeuExemple::Reference(QStringLiteral("REP"), Texte(etape, "representant"), false);
    if (p.EstAvoir())
        p.NatureAvoir = Texte(etape, "nature", QStringLiteral("FINANCIER"));
    if (Present(etape, "periodicite")) {
        p.Periodicite = Texte(etape, "periodicite");
        const QDate auj = TxJeuExemple::Aujourdhui().VersDate();
        // The next period starts on the first of the month after today: 15 March gives 1 April,
        // and December passes to January of the next year.
        p.PeriodeProchaine = DateHeure::Depuis(QDate(auj.year(), auj.month(), 1).addMonths(1));
        p.PeriodeFin = DateHeure();
        p.PeriodeCible = Texte(etape, "periode_cible", QStringLiteral("FACCLI"));
    }
    p.Lignes = LignesDuScenario(etape, p);
    PoserVehiculesPiece(p, etape);
    PoserReparation(p, etape);
    // A second pass over the lines, made once the whole list, the vehicles and the workshop data
    // are on the document that the method is called on.
    for (int i = 0; i < p.Lignes.size(); ++i)
        p.AppliquerTarifPeinture(i, p.Lignes[i]);
    Conclure(s, p, etape, mot);
}

// Turns a cited document into another kind, whole or by the lines listed in "prises", then dates
// and saves the result as for a creation. The new document becomes the scenario's latest one.
void TransformerPiece(TxScenario& s, const QJsonObject& etape)
{
    const qint64 source = s.PieceCitee(etape);
    const QString mot = Texte(etape, "en").trimmed().toLower();
    const QString type = TxScenariosExemple::TypeDePiece(mot);
    QVector<TxChoixTransformation> choix;
    // Without "prises" the source is not loaded here and Transformer receives an empty choice.
    if (JsonTableau(etape, QStringLiteral("prises"))) {
        const TxPieceVente origine = TxPiecesVente::Charger(source);
        ChaqueObjet(etape, "prises", [&](const QJsonObject& o) {
            const QString article = Texte(o, "article");
            const int32_t id = TxJeuExemple::Reference(QStringLiteral("ART"), article, true);
            const auto [g1, g2] = TxJeuExemple::ValeursArticle(id, Texte(o, "gamme"));
            for (const TxLigneVente& l : origine.Lignes) {
                // A gamme value of 0 matches whatever the line has, so an article given without
                // "gamme" is found by its id alone.
                if (!l.EstArticle() || l.IdArticle != id || (g1 && l.IdLigneGamme1 != g1) || (g2 && l.IdLigneGamme2 != g2))
                    continue;
                TxChoixTransformation c;
                c.IdLigne = l.Id;
                c.Quantite = JsonNombre(o, QStringLiteral("quantite"), l.Reste());
                c.Solder = JsonBooleen(o, QStringLiteral("solder"), false);
                choix.append(c);
                // The first matching line is taken and ends this entry; reaching the end of the
                // loop means that no line matched, hence the error below.
                return;
            }
            throw EZov(Format(Traduire(QStringLiteral("Le scénario prend « %s », qui n'est pas sur le document d'origine.")), {article}));
        });
    }
    TxPieceVente p = TxPiecesVente::Transformer(source, type, choix);
    p.DatePiece = TxScenariosExemple::DateDuScenario(etape);
    // Deliveries and returns are delivered on their own date, not on one brought over from the
    // source.
    if (p.EstLivraison() || p.EstRetour())
        p.DateLivraison = p.DatePiece;
    if (Present(etape, "objet"))
        p.Objet = Texte(etape, "objet");
    PoserReparation(p, etape);
    Conclure(s, p, etape, mot);
}

// Settles in one payment what is still due on the cited document. Two open due dates of 100 and 50
// give a payment of 150 with two allocations, so that its amount equals their sum.
void ReglerPiece(TxScenario& s, const QJsonObject& etape)
{
    const qint64 piece = s.PieceCitee(etape);
    QVector<TxPose> poses;
    Monnaie total;
    int32_t client = 0;
    for (const TxEcheance& e : TxEcheancier::DuDocument(piece)) {
        if (e.Soldee())
            continue;
        poses.append(TxPose::De(e.Id, e.Reste()));
        total += e.Reste();
        client = e.IdTiers;
    }
    // Nothing left to pay: the step passes without a payment.
    if (poses.isEmpty())
        return;
    TxReglement r = TxReglements::Nouveau(client);
    r.DateReglement = TxScenariosExemple::DateDuScenario(etape);
    r.Montant = total;
    // A negative remainder, as on money owed to the customer, is recorded as a refund and keeps
    // its sign.
    if (total < Monnaie())
        r.Nature = QStringLiteral("REMBOURSEMENT");
    // Set before CompleterMoyen, which completes the payment from its mode.
    if (Present(etape, "mode"))
        r.ModeReglement = Texte(etape, "mode");
    // As the payment screen does: the means of the mode, and its bank.
    TxReglements::CompleterMoyen(r);
    // After CompleterMoyen, so that a bank named in the step replaces the one it chose.
    if (Present(etape, "banque"))
        r.IdBanque = TxJeuExemple::Reference(QStringLiteral("BQE"), Texte(etape, "banque"), true);
    r.Reference = Texte(etape, "reference");
    TxReglements::Enregistrer(r, poses);
    // A payment is validated unless the step says false, whereas a document is frozen when the
    // step says true.
    if (JsonBooleen(etape, QStringLiteral("valider"), true))
        TxReglements::Valider({r.Id}, QStringLiteral("VALIDATION"));
}

} // namespace

// Case and surrounding spaces are ignored, and two words lead to the repair order. The error
// quotes the word as the set wrote it.
QString TxScenariosExemple::TypeDePiece(const QString& mot)
{
    static const QHash<QString, QString> types = {
        {QStringLiteral("devis"), QStringLiteral("DEVCLI")},        {QStringLiteral("commande"), QStringLiteral("CDECLI")},
        {QStringLiteral("or"), QStringLiteral("ORCLI")},            {QStringLiteral("ordre_reparation"), QStringLiteral("ORCLI")},
        {QStringLiteral("livraison"), QStringLiteral("BLCLI")},     {QStringLiteral("retour"), QStringLiteral("BRCLI")},
        {QStringLiteral("facture"), QStringLiteral("FACCLI")},      {QStringLiteral("avoir"), QStringLiteral("AVOCLI")},
        {QStringLiteral("acompte"), QStringLiteral("ACOCLI")},      {QStringLiteral("avoir_acompte"), QStringLiteral("AVACLI")}};
    const QString m = mot.trimmed().toLower();
    const auto it = types.constFind(m);
    if (it == types.constEnd())
        throw EZov(Format(Traduire(QStringLiteral("Le jeu d'exemple demande un document « %s », que le moteur ne connaît pas.")), {mot}));
    return *it;
}

// "il_y_a" wins over "jour" when both are there. On the 10th, "il_y_a" 4 gives the 6th, 15 is held
// at the 1st, and a negative count is brought back to today.
DateHeure TxScenariosExemple::DateDuScenario(const QJsonObject& etape)
{
    const DateHeure auj = TxJeuExemple::Aujourdhui();
    if (Present(etape, "il_y_a")) {
        const QDate a = auj.VersDate();
        const DateHeure premier = DateHeure::Depuis(QDate(a.year(), a.month(), 1));
        DateHeure d = auj - JsonEntier(etape, QStringLiteral("il_y_a"), 0);
        if (d < premier)
            d = premier;
        if (d > auj)
            d = auj;
        return d;
    }
    return TxJeuExemple::JourDuMois(JsonEntier(etape, QStringLiteral("jour"), auj.VersDate().day()));
}

void TxScenariosExemple::JouerScenarios(const QJsonObject& jeu)
{
    // The scenarios' steps are played day by day, all scenarios together,
    // each scenario keeping its own order: documents and payments are then
    // numbered in the order of their dates, as a dossier used day after
    // day numbers them. A step without a date takes its predecessor's.
    struct TxEnCours {
        QString Titre;
        QVector<QJsonObject> Etapes;
        // Index of the next step to play; equal to the number of steps once the scenario is
        // finished.
        int Suivante = 0;
        // Day of the last step played, which places an undated step among those of the other
        // scenarios.
        DateHeure Jour;
        TxScenario Etat;
    };
    QVector<TxEnCours> enCours;
    const int n = JsonPourChaque(jeu, QStringLiteral("scenarios"), [&](const QJsonObject& sc) {
        TxEnCours e;
        e.Titre = Texte(sc, "titre");
        e.Etat.IdClient = TxJeuExemple::Reference(QStringLiteral("CLI"), Texte(sc, "client"), true);
        ChaqueObjet(sc, "etapes", [&](const QJsonObject& etape) { e.Etapes.append(etape); });
        e.Jour = TxJeuExemple::Aujourdhui();
        enCours.append(e);
        return true;
    });
    // Must be called while a step is left, as it reads Etapes at Suivante.
    const auto jourDe = [](const TxEnCours& e) {
        const QJsonObject& etape = e.Etapes[e.Suivante];
        return (Present(etape, "il_y_a") || Present(etape, "jour")) ? DateDuScenario(etape)
                                                                    : (e.Suivante == 0 ? TxJeuExemple::Aujourdhui() : e.Jour);
    };
    // Each turn plays one step, the earliest among the next ones. With A on days 3 and 10 and B on
    // day 5, the order is A, B, A. A step dated before its predecessor still waits for it.
    for (;;) {
        // Points into enCours, which is not resized during this loop.
        TxEnCours* choisi = nullptr;
        DateHeure jourChoisi;
        for (TxEnCours& e : enCours) {
            if (e.Suivante >= e.Etapes.size())
                continue;
            const DateHeure j = jourDe(e);
            // Strictly earlier: on the same day, the scenario that comes first in the set goes
            // first.
            if (!choisi || j < jourChoisi) {
                choisi = &e;
                jourChoisi = j;
            }
        }
        if (!choisi)
            break;
        TxScenario& s = choisi->Etat;
        const QJsonObject& etape = choisi->Etapes[choisi->Suivante];
        choisi->Jour = jourChoisi;
        // Four words name an operation on an existing document; another word is taken as a
        // document kind, and TypeDePiece refuses it if unknown.
        const QString w = Texte(etape, "faire").trimmed().toLower();
        if (w == QLatin1String("suivi"))
            TxPiecesVente::PoserSuivi(s.PieceCitee(etape), Texte(etape, "code", QStringLiteral("ACCEPTE")), Texte(etape, "note"));
        else if (w == QLatin1String("valider"))
            TxPiecesVente::Figer(s.PieceCitee(etape));
        else if (w == QLatin1String("reglement"))
            ReglerPiece(s, etape);
        else if (w == QLatin1String("transformer"))
            TransformerPiece(s, etape);
        else
            CreerPiece(s, etape, w, TypeDePiece(w));
        // The log line comes with the last step, when the numbers are complete; a scenario without
        // steps is never chosen and so logs none.
        if (++choisi->Suivante == choisi->Etapes.size())
            TxJeuExemple::Journaliser(Format(Traduire(QStringLiteral("Scénario « %s » : %s")), {choisi->Titre, s.Numeros}));
    }
    TxJeuExemple::JournaliserNombre(QStringLiteral("Scénarios joués : %d"), n);
}

} // namespace zov
