// Sheets of the e-invoice windows: the issuing face (can go, blocked, taken
// over), the follow-up faces (platform, by hand), the platform settings for
// each choice, the link follow-up, and the status and receipt dialogs. Each
// window is drawn as it shows when opened, on a scratch copy of the model.
#include "core/Connexion.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "einvoice/Accord.h"
#include "einvoice/FluxFacture.h"
#include "einvoice/Plateformes.h"
#include "einvoice/DepotFe.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/26-einvoicing/ListeFe.h"
#include "screens/26-einvoicing/Lot.h"
#include "screens/26-einvoicing/ReglagesPlateforme.h"
#include "tests/einvoice/DossierFe.h"
#include "tests/einvoice/PortsAccordLibres.h"
#include "tests/ui/editor/galerie/DossierGalerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Sections.h"

#include <QLabel>
#include <QPixmap>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planches_facture_electronique {

using namespace galerie_editeur;

// What a sheet needs once its scratch copy is open. Client and Article stay 0 when the copy could
// not be opened, so a sheet tests Ouvert() before using them.
struct TxDossierFe {
    TxEtatEditeur* Etat = nullptr;
    int32_t Client = 0, Article = 0;
    bool Ouvert() const { return Etat && Etat->Dossier; }
};

// Runs an INSERT ... RETURNING in its own transaction and gives back the first returned column, or
// 0 if the query does not open.
qint64 Inserer(const QString& sql, const QVariantList& p)
{
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(sql);
        q->LierPositions(p);
        if (q->Ouvrir())
            id = q->Champ(0).Entier64();
    });
    return id;
}

// The company, a French business customer and an article, as the e-invoices want them.
TxDossierFe Dossier(TxVue* vue)
{
    TxDossierFe d;
    d.Etat = new TxEtatEditeur(vue);
    if (!OuvrirCopie(d.Etat, QStringLiteral("FACTURE_ELECTRONIQUE.FDB")))
        return d;
    ConnecterAdministrateur();
    InstallerAppuisPaiementsDeLaPlanche(vue);
    // The documents' clock stands still while the sheet lives.
    struct TxHorloge : QObject {
        using QObject::QObject;
        // As a child of the view the object is deleted with it, and its destructor gives the
        // documents their default clock back; nobody has to call it.
        ~TxHorloge() override { TxPiecesVente::DefinirMaintenant(DateHeure()); }
    };
    new TxHorloge(vue);
    // 31 March 2026 lies after the dates used below: invoices on the 10th, statuses and deposit on
    // the 11th and 12th.
    TxPiecesVente::DefinirMaintenant(DateHeure::Depuis(2026, 3, 31, 10));
    PoserSocieteFe();
    // UPDATE OR INSERT with MATCHING works whether or not the model already holds the code, so
    // these three rows end up with known values either way.
    Sql(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE, CIRCUIT_FE) VALUES ('FR', 'France', 'FR', 'FACTURE') MATCHING (CODE)"));
    Sql(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME) VALUES ('T20', 'TVA 20 %', 20, TRUE, 'S') "
                       "MATCHING (CODE)"));
    Sql(QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, FIN_DE_MOIS) VALUES ('30FM', '30 jours fin de "
                       "mois', 30, TRUE) MATCHING (CODE)"));
    // The first nine digits of the identifier, 542107651, come back in the VAT number and in the
    // electronic address below; change them together.
    d.Client = int32_t(Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, STATUT, TYPE_IDENTIFIANT, IDENTIFIANT, ASSUJETTI_TVA, "
                                              "NUMERO_TVA) VALUES ('DURAND', 'CLIENT', 'ENTREPRISE', 1, '542 107 651 00010', TRUE, "
                                              "'FR40542107651') RETURNING ID_TIERS"),
                               {}));
    // Uses the payment mode written above, so it has to come after it.
    Sql(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, MODE_REGLEMENT) VALUES (?, '30FM')"), {d.Client});
    Sql(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, ADRESSE, CODE_POSTAL, VILLE, PAYS, FACTURATION_PRINCIPALE, "
                       "LIVRAISON_PRINCIPALE) VALUES (?, 'Transports Durand', '3 place du Marché', '69002', 'Lyon', 'FR', TRUE, TRUE)"),
        {d.Client});
    Sql(QStringLiteral("INSERT INTO TIERS_ADRESSES_FE (ID_TIERS, ADRESSE, SCHEMA, ACTIVE, PAR_DEFAUT) VALUES (?, '542107651', '0225', "
                       "TRUE, TRUE)"),
        {d.Client});
    d.Article = int32_t(Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, NATURE, GESTION_STOCK) VALUES "
                                               "('PNEU', 'Pneu 205/55 R16', 'UNITE', 'BIEN', FALSE) RETURNING ID_ARTICLE"),
                                {}));
    // Emptied last, once the country, the rate, the payment mode and the article have been written
    // directly by SQL.
    TxReferences::Vider();
    return d;
}

// Records a validated invoice of four tyres dated 10 March 2026 and returns its id. At the default
// price that is 4 x 89.50 = 358.00 before tax, 71.60 of tax at 20 %, 429.60 in total.
qint64 Facture(const TxDossierFe& d, const char* prix = "89.50")
{
    TxPieceVente p = TxPiecesVente::NouvellePourClient(d.Client, QStringLiteral("FACCLI"));
    p.DatePiece = DateHeure::Depuis(2026, 3, 10);
    TxLigneVente l;
    l.IdArticle = d.Article;
    l.Reference = QStringLiteral("PNEU");
    l.Libelle = QStringLiteral("Pneu 205/55 R16");
    l.TypeArticle = QStringLiteral("UNITE");
    l.Quantite = 4;
    l.Unite = QStringLiteral("U");
    l.PrixUnitaireHt = Monnaie::DepuisDouble(QString::fromLatin1(prix).toDouble());
    l.CodeTva = QStringLiteral("T20");
    l.TauxTva = 20;
    p.Lignes = {l};
    // The totals are worked out from the lines, so this follows the setting of Lignes and comes
    // before the recording.
    p.CalculerTotaux();
    return TxPiecesVente::EnregistrerValide(p);
}

// Stores the platform's settings over those already there. Name and addresses are written only
// when choixAfnor is given; otherwise the stored ones stay.
void Plateforme(const char* code, const char* choixAfnor = nullptr)
{
    TxReglagesPlateforme r = TxPlateformes::Lire();
    r.Code = QLatin1String(code);
    r.ModeAcces = QStringLiteral("IDENTIFIANTS");
    r.ClientId = QStringLiteral("appli-garage-martin");
    r.Secret = QStringLiteral("secret");
    if (choixAfnor) {
        r.Nom = QString::fromUtf8(choixAfnor);
        r.UrlFlux = QStringLiteral("https://api.plateforme.fr/flux");
        r.UrlAnnuaire = QStringLiteral("https://api.plateforme.fr/annuaire");
        r.UrlJeton = QStringLiteral("https://api.plateforme.fr/jeton");
    }
    TxPlateformes::Enregistrer(r);
}

// The first dialog the routine opens, drawn into the sheet, then closed;
// avant runs on it before it is drawn.
void Dessiner(TxVue* vue, const std::function<void()>& ouvrir, const std::function<void(QDialog*)>& avant = {})
{
    auto* image = new QLabel(vue);
    image->move(vue->Echelle(12), vue->Echelle(12));
    // The hook in place is kept and put back after the routine, so drawing a sheet does not change
    // how later dialogs are answered.
    auto ancien = SurMontrerModal;
    SurMontrerModal = [image, avant](QDialog* d) {
        // An empty pixmap means nothing has been drawn yet. Later dialogs of the same routine are
        // only cancelled and do not replace the first picture.
        if (image->pixmap().isNull()) {
            d->ensurePolished();
            if (avant)
                avant(d);
            // grab() renders the dialog without showing it on the screen, which is why it is
            // polished first.
            image->setPixmap(d->grab());
            image->adjustSize();
        }
        return int(mrCancel);
    };
    // A std::exception from the routine ends the drawing but not the sheet: the hook is still
    // restored and the label shown, empty if no dialog had come up.
    try {
        ouvrir();
    } catch (const std::exception&) {
    }
    SurMontrerModal = ancien;
    image->show();
}

// The window is drawn while the sheet is being built, so the function returned is empty: no step
// is left for later. The other sheets made with Dessiner do the same.
std::function<void()> Emission(TxVue* vue, bool)
{
    TxDossierFe d = Dossier(vue);
    if (!d.Ouvert())
        return {};
    const qint64 id = Facture(d);
    Dessiner(vue, [id] { xOuvrirFactureElectronique(id, QStringLiteral("VENTES.FACTURES.FICHE")); });
    return {};
}

std::function<void()> Bloquee(TxVue* vue, bool)
{
    TxDossierFe d = Dossier(vue);
    if (!d.Ouvert())
        return {};
    // After Dossier, which sets up the company, and before the invoice is recorded: the invoice is
    // thus made for a company with neither SIRET nor VAT number.
    Sql(QStringLiteral("UPDATE SOCIETES SET SIRET = NULL, TVA_INTRACOM = NULL"));
    const qint64 id = Facture(d);
    Dessiner(vue, [id] { xOuvrirFactureElectronique(id, QStringLiteral("VENTES.FACTURES.FICHE")); });
    return {};
}

std::function<void()> Reprise(TxVue* vue, bool)
{
    TxDossierFe d = Dossier(vue);
    if (!d.Ouvert())
        return {};
    const qint64 id = Facture(d);
    // The mark is put on the row once the invoice is recorded, since it needs the id of an
    // existing document.
    Sql(QStringLiteral("UPDATE PIECES_VENTE SET REPRISE = 'TRALMO' WHERE ID_PIECE = ?"), {QVariant::fromValue<qlonglong>(id)});
    Dessiner(vue, [id] { xOuvrirFactureElectronique(id, QStringLiteral("VENTES.FACTURES.FICHE")); });
    return {};
}

std::function<void()> SuiviPlateforme(TxVue* vue, bool)
{
    TxDossierFe d = Dossier(vue);
    if (!d.Ouvert())
        return {};
    // Handed over and deposited, as the platform's statuses said; no call at opening.
    Plateforme("SUPERPDP");
    const qint64 id = Facture(d);
    const int32_t f = TxFluxFactures::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("SUPERPDP"));
    // Nothing was really sent, so the identifier the platform would have given is written by hand.
    Sql(QStringLiteral("UPDATE FE_FLUX SET ID_PLATEFORME = '4242' WHERE ID_FLUX = ?"), {f});
    // Both statuses go in together, dated 11 and 12 March: after the invoice of the 10th and
    // before the stopped clock.
    Connexion().DansTransaction([&] {
        TxFluxFactures::InsererStatut(f, 200, DateHeure::Depuis(2026, 3, 11, 9, 12), {}, {}, QStringLiteral("PLATEFORME"),
                                      QStringLiteral("fr:200"), {}, QStringLiteral("e1"));
        TxFluxFactures::InsererStatut(f, 205, DateHeure::Depuis(2026, 3, 12, 14, 40), {}, {}, QStringLiteral("PLATEFORME"),
                                      QStringLiteral("fr:205"), {}, QStringLiteral("e2"));
    });
    // The flow was issued for SUPERPDP, but the dossier is back to manual deposit before the
    // window opens; this goes with the absence of a call noted above.
    Plateforme("MANUEL");
    Dessiner(vue, [id] { xOuvrirFactureElectronique(id, QStringLiteral("VENTES.FACTURES.FICHE")); });
    return {};
}

// Same window as the platform follow-up, with a flow issued for MANUEL and no status added to it.
std::function<void()> SuiviMain(TxVue* vue, bool)
{
    TxDossierFe d = Dossier(vue);
    if (!d.Ouvert())
        return {};
    const qint64 id = Facture(d);
    TxFluxFactures::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("MANUEL"));
    Dessiner(vue, [id] { xOuvrirFactureElectronique(id, QStringLiteral("VENTES.FACTURES.FICHE")); });
    return {};
}

// Returns a builder that runs later. code is the platform stored beforehand, choix the entry
// picked in the list before drawing: ("MANUEL", "SUPERPDP:ACCORD") shows a manual dossier whose
// user has just chosen the other entry. The lambda keeps the bare pointers, so both must be string
// literals or live as long as the builder.
TxConstructionPlanche Reglages(const char* code, const char* choix)
{
    return [code, choix](TxVue* vue, bool) -> std::function<void()> {
        TxDossierFe d = Dossier(vue);
        if (!d.Ouvert())
            return {};
        // Only AFNOR is given a name and addresses; the other codes pass null and leave those
        // fields alone.
        Plateforme(code, QLatin1String(code) == QLatin1String("AFNOR") ? "Plateforme Essai" : nullptr);
        const QString c = QString::fromUtf8(choix);
        Dessiner(vue, [] { xReglerPlateforme(QStringLiteral("VENTES.FACTURE_ELECTRONIQUE")); },
                 [c](QDialog* f) {
                     // Without a list of that name the dialog is drawn as it opened.
                     if (auto* l = f->findChild<TZov_ListeDeroulante*>(QStringLiteral("LsPlateforme")))
                         l->ChoisirCode(c);
                 });
        return {};
    };
}

std::function<void()> SuiviAccord(TxVue* vue, bool)
{
    TxDossierFe d = Dossier(vue);
    if (!d.Ouvert())
        return {};
    TxPlateformes::DefinirClientsAccord(QStringLiteral("client-essai"), QStringLiteral("client-essai"));
    // An opener that does nothing: drawing the sheet must not start the person's browser.
    DefinirOuvreurNavigateur([](const QString&) {});
    {
        // Not on the registered ports, that a test of the return or a person's program may be holding.
        const TxPortsAccordLibres ports;
        Dessiner(vue, [] { xRelierParAccord(QStringLiteral("BAC_A_SABLE"), false); });
    }
    // Opener and client identifiers are global, so they are reset once the dialog has been drawn
    // and closed.
    DefinirOuvreurNavigateur({});
    TxPlateformes::DefinirClientsAccord(QString(), QString());
    return {};
}

std::function<void()> Statut(TxVue* vue, bool)
{
    TxDossierFe d = Dossier(vue);
    if (!d.Ouvert())
        return {};
    const qint64 id = Facture(d);
    const int32_t f = TxFluxFactures::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("MANUEL"));
    // The flow is read again inside the routine, so the dialog gets the row as stored after the
    // issue.
    Dessiner(vue, [f] { xAjouterStatut(TxFluxFactures::Lire(f)); });
    return {};
}

// Unlike the platform follow-up, SUPERPDP stays the dossier's platform here, since its settings
// are handed to the dialog along with the flow.
std::function<void()> Encaissement(TxVue* vue, bool)
{
    TxDossierFe d = Dossier(vue);
    if (!d.Ouvert())
        return {};
    Plateforme("SUPERPDP");
    const qint64 id = Facture(d);
    const int32_t f = TxFluxFactures::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("SUPERPDP"));
    Sql(QStringLiteral("UPDATE FE_FLUX SET ID_PLATEFORME = '4242' WHERE ID_FLUX = ?"), {f});
    Dessiner(vue, [f] { xEncaisserFacture(TxFluxFactures::Lire(f), TxPlateformes::Lire()); });
    return {};
}

// Candidates of every kind: one issued for the portal (to mark), two to
// issue, one blocked, and a receipt of a deposited invoice (services).
void Candidats(const TxDossierFe& d)
{
    // Issued but not marked as deposited, which is what sets it apart from the last invoice of
    // this function.
    const qint64 portail = Facture(d, "120.00");
    EmettrePourPortail(portail, TxFormatFacture::ffCII);
    Facture(d, "64.20");
    Facture(d, "310.00");
    // This business customer has no IDENTIFIANT, no VAT number and, further on, no electronic
    // address; its invoice is the blocked one.
    const int32_t sansSiren = int32_t(Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, STATUT, TYPE_IDENTIFIANT, "
                                                             "ASSUJETTI_TVA) VALUES ('MARTIN', 'CLIENT', 'ENTREPRISE', 1, TRUE) "
                                                             "RETURNING ID_TIERS"),
                                                {}));
    Sql(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, MODE_REGLEMENT) VALUES (?, '30FM')"), {sansSiren});
    Sql(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, ADRESSE, CODE_POSTAL, VILLE, PAYS, FACTURATION_PRINCIPALE, "
                       "LIVRAISON_PRINCIPALE) VALUES (?, 'Garage Martin frères', '8 rue Neuve', '69003', 'Lyon', 'FR', TRUE, TRUE)"),
        {sansSiren});
    // A copy of the dossier with only the client changed: the article and the open copy of the
    // model stay the same.
    TxDossierFe autre = d;
    autre.Client = sansSiren;
    Facture(autre, "45.00");
    const qint64 deposee = Facture(d, "200.00");
    EmettrePourPortail(deposee, TxFormatFacture::ffCII);
    // The deposit is marked after the issue, on 12 March, two days after the invoice's date.
    MarquerDeposee(deposee, DateHeure::Depuis(2026, 3, 12, 10));
}

// The candidates are the same for both sheets; only the platform stored before the window opens
// differs. As in Reglages, the pointer is kept until the builder runs, so a literal is expected.
TxConstructionPlanche Lot(const char* plateforme)
{
    return [plateforme](TxVue* vue, bool) -> std::function<void()> {
        TxDossierFe d = Dossier(vue);
        if (!d.Ouvert())
            return {};
        Candidats(d);
        Plateforme(plateforme);
        Dessiner(vue, [] { xDeposerPieces({}, 0, QStringLiteral("VENTES.FACTURES")); },
                 [](QDialog* f) {
                     // Calls the handler of the button directly, so the window is drawn in the
                     // state that button leaves. The handler gets a null sender.
                     if (auto* b = f->findChild<TZov_Bouton*>(QStringLiteral("BtnTout")))
                         b->OnClick(nullptr);
                 });
        return {};
    };
}

// A screen, not a dialog, so Dessiner is not used: the list is placed in the sheet itself and its
// activation is left to the function returned.
TxConstructionPlanche Liste(bool deposees)
{
    return [deposees](TxVue* vue, bool) -> std::function<void()> {
        TxDossierFe d = Dossier(vue);
        if (!d.Ouvert())
            return {};
        Candidats(d);
        auto* v = new TxVueFactureElectronique(vue);
        v->SetCle(QStringLiteral("VENTES.FACTURE_ELECTRONIQUE"));
        Remplir(vue, v);
        // Run after the builder has returned. It holds a bare pointer to the list, so the sheet
        // must still exist by then; the tab is changed only once the view is active.
        return [v, deposees] {
            v->Activer();
            if (deposees)
                v->Onglets()->Activer(QStringLiteral("DEPOSEES"));
        };
    };
}

const QSize Fenetre(790, 610);
// Registers the sheets while the program's static objects are initialised; the builders themselves
// run later. The && chain keeps this order and stops at the first registration that returns false,
// leaving out those after it. Fenetre is defined above because it must be initialised first.
const bool Inscrites = InscrirePlanche(QStringLiteral("fe-emission"), Fenetre, Emission)
    && InscrirePlanche(QStringLiteral("fe-bloquee"), Fenetre, Bloquee)
    && InscrirePlanche(QStringLiteral("fe-reprise"), Fenetre, Reprise)
    && InscrirePlanche(QStringLiteral("fe-suivi-plateforme"), Fenetre, SuiviPlateforme)
    && InscrirePlanche(QStringLiteral("fe-suivi-main"), Fenetre, SuiviMain)
    && InscrirePlanche(QStringLiteral("fe-plateforme-main"), QSize(670, 590), Reglages("MANUEL", "MANUEL"))
    && InscrirePlanche(QStringLiteral("fe-plateforme-accord"), QSize(670, 630), Reglages("MANUEL", "SUPERPDP:ACCORD"))
    && InscrirePlanche(QStringLiteral("fe-plateforme-secret"), QSize(670, 630), Reglages("SUPERPDP", "SUPERPDP"))
    && InscrirePlanche(QStringLiteral("fe-plateforme-afnor"), QSize(670, 840), Reglages("AFNOR", "AFNOR"))
    && InscrirePlanche(QStringLiteral("fe-accord-suivi"), QSize(630, 330), SuiviAccord)
    && InscrirePlanche(QStringLiteral("fe-statut"), QSize(590, 430), Statut)
    && InscrirePlanche(QStringLiteral("fe-encaissement"), QSize(590, 350), Encaissement)
    && InscrirePlanche(QStringLiteral("fe-lot-main"), QSize(1090, 690), Lot("MANUEL"))
    && InscrirePlanche(QStringLiteral("fe-lot-plateforme"), QSize(1090, 690), Lot("SUPERPDP"))
    && InscrirePlanche(QStringLiteral("fe-liste-a-deposer"), QSize(1300, 560), Liste(false))
    && InscrirePlanche(QStringLiteral("fe-liste-deposees"), QSize(1300, 560), Liste(true));

} // namespace galerie_planches_facture_electronique

} // namespace zov::test
