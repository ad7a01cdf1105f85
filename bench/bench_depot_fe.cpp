// 1,000 issued invoices handed to the SUPER PDP platform played over TLS by
// DeposerParApi (line recomputed, stored bytes checked against their
// digest, connector opened, token, post, platform id stored), against 1,000
// POSTs of the same bytes by the bare HTTP client with a Bearer header, in
// the same run.
// The batch window on the offscreen platform: "Déposer la sélection" of 200
// of them (window, confirmation, deposits, statuses read, summary) against
// DeposerParApi of the same 200 in a hand loop plus one reading of the
// statuses; the window from the list's "Déposer…" over 5,000 candidates
// until its grid shows, against LignesDepot and EnAttente alone.
// The e-invoice window's "Émettre…" of a 40-line invoice as Factur-X until
// the file is stored and saved (the trial assembly, then the stored one),
// against report::PdfFacturX of the same document alone.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/Societe.h"
#include "einvoice/CII.h"
#include "einvoice/FacturXPdf.h"
#include "einvoice/FluxFacture.h"
#include "data/payments/EncaissementsFe.h"
#include "einvoice/DepotFe.h"
#include "einvoice/EvenementsFe.h"
#include "einvoice/Plateformes.h"
#include "platform/net/ClientHttp.h"
#include "report/templates/Catalogue.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/26-einvoicing/Lot.h"
#include "tests/einvoice/ServiceJetons.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/lists/Fichier.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Both sides of the first comparison handle this many: Preparer stores them for Depots, and
// ClientNu posts as many requests.
constexpr int NbFactures = 1000;
constexpr int NbLot = 200;
// A total and not an addition: PreparerCandidats inserts 5,000 less the 1,000 already stored, so
// 4,000.
constexpr int NbCandidats = 5000;
constexpr int NbLignesFacture = 40;
// Each window run uses up one invoice, so this is both the iteration count and, with one more for
// PdfSeul, the number of invoices that PreparerQuarante creates.
constexpr int NbEmissions = 3;
// Borrowed from the unique_ptr in main, which owns the service and must outlive every benchmark.
zov::test::TxServiceJetons* Service = nullptr;
// Stored as the file of each seeded invoice and posted as the body by ClientNu, so both sides send
// the same 4,040 bytes.
const QByteArray Octets = QByteArray("<?xml version=\"1.0\"?><Facture>") + QByteArray(4000, 'x') + "</Facture>";
// Document keys in the order of their flow rows; the batch benchmarks take the first 200.
QVector<qint64> Pieces;

// Invoices already issued for the platform, not handed over.
void Preparer()
{
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE, STATUT) VALUES ('CLIENT', 'C1', 'ENTREPRISE')"));
        // The loop runs in the server, so one call creates all the pairs of document and flow row,
        // numbered FA00000 to FA00999. The digest is computed from the very bytes being stored,
        // because a deposit checks one against the other.
        zov::Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (N INTEGER = ?, F BLOB SUB_TYPE BINARY = ?, E VARCHAR(64) = ?) AS DECLARE I INTEGER = 0; "
                           "DECLARE P BIGINT; DECLARE C INTEGER; BEGIN SELECT MIN(ID_TIERS) FROM TIERS WHERE CODE = 'C1' INTO :C; "
                           "WHILE (I < N) DO BEGIN "
                           "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, FACT_NOM, TOTAL_TTC, NET_A_PAYER, VALIDEE_LE) "
                           "VALUES ('FACCLI', 'VALIDE', 'FA' || LPAD(:I, 5, '0'), CURRENT_DATE, :C, 'Client', 120, 120, CURRENT_TIMESTAMP) "
                           "RETURNING ID_PIECE INTO :P; "
                           "INSERT INTO FE_FLUX (ID_PIECE, SENS, NUMERO_FACTURE, TYPE_CODE, FORMAT, NOM_FICHIER, FICHIER, TAILLE, EMPREINTE, "
                           "TOTAL_TTC, PLATEFORME) VALUES (:P, 'EMIS', 'FA' || LPAD(:I, 5, '0'), '380', 'CII', 'F.xml', :F, 1, :E, 120, 'SUPERPDP'); "
                           "I = I + 1; END END"),
            {NbFactures, Octets, zov::TxFluxFactures::Empreinte(Octets)});
    });
    auto q = zov::Connexion().Requete(QStringLiteral("SELECT ID_PIECE FROM FE_FLUX ORDER BY ID_FLUX"));
    for (bool l = q->Ouvrir(); l && !q->Eof(); l = q->Suivant())
        Pieces << q->Champ(0).Entier64();
    // The settings are read first and saved back whole, so those not assigned here keep their
    // values.
    zov::TxReglagesPlateforme r = zov::TxPlateformes::Lire();
    r.Code = QStringLiteral("SUPERPDP");
    r.ClientId = Service->ClientId;
    r.Secret = Service->Secret;
    zov::TxPlateformes::Enregistrer(r);
}

void Depots(benchmark::State& s)
{
    for (auto _ : s) {
        s.PauseTiming();
        // The first iteration leaves platform ids on the rows. They are cleared with the clock
        // stopped so that the next one again starts from invoices not yet handed over.
        zov::Connexion().DansTransaction([] { zov::Connexion().Executer(QStringLiteral("UPDATE FE_FLUX SET ID_PLATEFORME = NULL")); });
        s.ResumeTiming();
        for (qint64 p : Pieces)
            benchmark::DoNotOptimize(zov::DeposerParApi(p, zov::TxFormatFacture::ffCII));
    }
}

void ClientNu(benchmark::State& s)
{
    // Takes the first token the service has granted, which exists because main asks for one before
    // the run. Without it the header would carry no token.
    const QByteArray jeton = "Bearer " + Service->AccesDonnes().value(0).toUtf8();
    for (auto _ : s) {
        for (int i = 0; i < NbFactures; ++i) {
            zov::net::TxRequeteHttp q;
            q.Methode = "POST";
            // The external id differs for each request, from FA0 to FA999, while the body stays
            // the same.
            q.Url = Service->Pair().Adresse() + QStringLiteral("/v1.beta/invoices?external_id=FA%1").arg(i);
            q.EnTetes.append(qMakePair(QByteArray("Authorization"), jeton));
            q.EnTetes.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
            q.EnTetes.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/xml")));
            q.Corps = Octets;
            const zov::net::TxReponseHttp r = zov::net::Envoyer(q);
            // 201 is the status main has the service return for this path; anything else means the
            // request did not follow the expected route.
            if (r.Statut != 201)
                s.SkipWithError("réponse inattendue");
            benchmark::DoNotOptimize(r.Corps);
        }
    }
}

void Rendre(benchmark::State& s)
{
    // The clock may be stopped only while it is running, so this is called from inside a benchmark
    // loop. It lets each iteration start with no invoice handed over.
    s.PauseTiming();
    zov::Connexion().DansTransaction([] { zov::Connexion().Executer(QStringLiteral("UPDATE FE_FLUX SET ID_PLATEFORME = NULL")); });
    s.ResumeTiming();
}

// The button of that label in the dialog, its result; cancel without it.
int Bouton(QDialog* d, const char* libelle)
{
    // The label must match exactly and the first match wins. mrCancel also means that no such
    // button exists, which callers use to tell one dialog from another.
    for (zov::TZov_Bouton* b : d->findChildren<zov::TZov_Bouton*>())
        if (b->Libelle() == QString::fromUtf8(libelle))
            return b->ModalResult();
    return int(zov::mrCancel);
}

// The window's "Déposer la sélection" on 200 invoices, every question
// answered yes.
void LotDeposer(benchmark::State& s)
{
    const QVector<qint64> ids = Pieces.mid(0, NbLot);
    int remis = 0;
    // Answers every modal dialog in place of a person. The order of the tests identifies them: the
    // batch window by its main button, a question by its "Oui", and what remains is taken as the
    // summary.
    zov::SurMontrerModal = [&](QDialog* d) {
        if (auto* b = d->findChild<zov::TZov_Bouton*>(QStringLiteral("BtnPrincipal"))) {
            // The click runs the button's action inside this call, so a dialog opened by it comes
            // back through this same handler. Returning cancel afterwards closes the batch window.
            b->OnClick(nullptr);
            return int(zov::mrCancel);
        }
        if (Bouton(d, "Oui") != int(zov::mrCancel))
            return Bouton(d, "Oui");
        // Only a label starting with the full count, "200 documents remis", is counted, so a
        // partial batch leaves the total short.
        for (zov::TZov_Etiquette* e : d->findChildren<zov::TZov_Etiquette*>())
            remis += e->Texte().startsWith(QStringLiteral("%1 documents remis").arg(NbLot)) ? 1 : 0;
        return Bouton(d, "OK");
    };
    for (auto _ : s) {
        Rendre(s);
        zov::xDeposerPieces(ids, 0, QStringLiteral("VENTES.FACTURES"));
    }
    // The handler refers to local variables of this function, so it must be removed before they
    // disappear.
    zov::SurMontrerModal = nullptr;
    // One full summary is expected per iteration, so 3 iterations must give 3.
    if (remis != int(s.iterations()))
        s.SkipWithError("la fenêtre n'a pas tout remis");
}

void BoucleDeposer(benchmark::State& s)
{
    const QVector<qint64> ids = Pieces.mid(0, NbLot);
    for (auto _ : s) {
        // The same reset as in LotDeposer, placed inside the loop in the same way, so its overhead
        // weighs on both sides.
        Rendre(s);
        for (qint64 p : ids)
            benchmark::DoNotOptimize(zov::DeposerParApi(p, zov::TxFormatFacture::ffCII));
        // A single reading after all the deposits, to match the one that belongs to the window's
        // batch.
        benchmark::DoNotOptimize(zov::TxFluxFactures::Relever());
    }
}

// 4,000 more issued invoices: 5,000 waiting for the platform.
QVector<qint64> Candidats;
// Fills the database on the first call and returns at once on later ones. LotOuvrir and
// LignesSeules both call it, so either can run alone under a filter.
void PreparerCandidats()
{
    if (!Candidats.isEmpty())
        return;
    zov::Connexion().DansTransaction([] {
        // Earlier benchmarks leave platform ids on some of the first 1,000 invoices; clearing them
        // makes these candidates again.
        zov::Connexion().Executer(QStringLiteral("UPDATE FE_FLUX SET ID_PLATEFORME = NULL"));
        // The FB prefix keeps the new numbers, FB00000 to FB03999, apart from the FA series.
        zov::Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (N INTEGER = ?, F BLOB SUB_TYPE BINARY = ?, E VARCHAR(64) = ?) AS DECLARE I INTEGER = 0; "
                           "DECLARE P BIGINT; DECLARE C INTEGER; BEGIN SELECT MIN(ID_TIERS) FROM TIERS WHERE CODE = 'C1' INTO :C; "
                           "WHILE (I < N) DO BEGIN "
                           "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, FACT_NOM, TOTAL_TTC, NET_A_PAYER, VALIDEE_LE) "
                           "VALUES ('FACCLI', 'VALIDE', 'FB' || LPAD(:I, 5, '0'), CURRENT_DATE, :C, 'Client', 120, 120, CURRENT_TIMESTAMP) "
                           "RETURNING ID_PIECE INTO :P; "
                           "INSERT INTO FE_FLUX (ID_PIECE, SENS, NUMERO_FACTURE, TYPE_CODE, FORMAT, NOM_FICHIER, FICHIER, TAILLE, EMPREINTE, "
                           "TOTAL_TTC, PLATEFORME) VALUES (:P, 'EMIS', 'FB' || LPAD(:I, 5, '0'), '380', 'CII', 'F.xml', :F, 1, :E, 120, 'SUPERPDP'); "
                           "I = I + 1; END END"),
            {NbCandidats - NbFactures, Octets, zov::TxFluxFactures::Empreinte(Octets)});
    });
    // Read after the transaction, so that the list covers the old and the new invoices together.
    Candidats = zov::PiecesADeposer({QStringLiteral("FACCLI"), QStringLiteral("ACOCLI"), QStringLiteral("AVOCLI"), QStringLiteral("AVACLI")});
}

// From the list's "Déposer…" with nothing selected until the window shows.
void LotOuvrir(benchmark::State& s)
{
    // Called before the loop, so the 4,000 inserts never count as opening time.
    PreparerCandidats();
    std::chrono::steady_clock::time_point debut;
    int vues = 0;
    // The measure ends when the window reaches this handler. Closing it and whatever follows are
    // left out, which is why the benchmark reports its own time.
    zov::SurMontrerModal = [&](QDialog*) {
        s.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
        // Counted to prove that a window came up in each iteration; without one, no time would be
        // set for that pass.
        ++vues;
        return int(zov::mrCancel);
    };
    for (auto _ : s) {
        debut = std::chrono::steady_clock::now();
        // The empty list stands for no selection, so finding the candidates is part of the
        // measured work.
        zov::xDeposerDepuisListe({}, 0);
    }
    zov::SurMontrerModal = nullptr;
    // Too few candidates would make the window open faster, so the size of the list is checked
    // along with the number of windows seen.
    if (Candidats.size() < NbCandidats || vues != int(s.iterations()))
        s.SkipWithError("la fenêtre ne s'est pas montrée sur les 5 000 candidats");
}

void LignesSeules(benchmark::State& s)
{
    // Leaves the candidates ready, so the loop times only the two reads that the window is
    // compared with.
    PreparerCandidats();
    for (auto _ : s) {
        benchmark::DoNotOptimize(zov::LignesDepot(Candidats));
        benchmark::DoNotOptimize(zov::TxEncaissementsFe::EnAttente());
    }
}

// The seller and a customer as e-invoicing wants them, a print template,
// and invoices of 40 lines (goods and services) still to issue.
QVector<qint64> Quarante;
// Both are set in main before the benchmarks run: one holds the print templates, the other
// receives the exported PDF files.
QString DossierModeles, DossierFichiers;
// Runs once, guarded by the invoice list it fills, since FenetreEmettre and PdfSeul both call it
// and either may come first.
void PreparerQuarante()
{
    if (!Quarante.isEmpty())
        return;
    // Read, completed and saved whole, so company fields that are not assigned here are kept.
    zov::TxRenseignements r = zov::TxSocieteDal::Lire();
    r.Code = QStringLiteral("GM");
    r.RaisonSociale = QStringLiteral("Garage Martin");
    r.Siret = QStringLiteral("732 829 320 00074");
    r.TvaIntracom = QStringLiteral("FR44732829320");
    r.Adresse1 = QStringLiteral("12 rue des Forges");
    r.CodePostal = QStringLiteral("69007");
    r.Ville = QStringLiteral("Lyon");
    r.Pays = QStringLiteral("FR");
    r.Email = QStringLiteral("contact@garage-martin.fr");
    r.FormeJuridique = QStringLiteral("SARL");
    r.Capital = zov::Monnaie(10000);
    r.RegistreVille = QStringLiteral("Lyon");
    r.Iban = QStringLiteral("FR76 3000 6000 0112 3456 7890 189");
    r.Bic = QStringLiteral("AGRIFRPP");
    r.MoyenPaiement = QStringLiteral("58");
    r.AdresseFe = QStringLiteral("732829320");
    r.AdresseFeSchema = QStringLiteral("0225");
    zov::TxSocieteDal::Enregistrer(r);
    qint64 client = 0;
    QVector<qint64> articles;
    // Captures by reference because the customer key and the article keys are filled inside and
    // used after the commit.
    zov::Connexion().DansTransaction([&] {
        auto& c = zov::Connexion();
        // Reference rows come first, as the customer, the articles and the invoice lines below use
        // their codes. MATCHING makes the inserts harmless if the code already exists.
        c.Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME) VALUES ('T20', 'TVA 20 %', 20, TRUE, 'S') MATCHING (CODE)"));
        c.Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE, CIRCUIT_FE) VALUES ('FR', 'France', 'FR', 'FACTURE') MATCHING (CODE)"));
        c.Executer(QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, FIN_DE_MOIS) VALUES ('30FM', '30 jours fin de mois', 30, TRUE) MATCHING (CODE)"));
        c.Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES ('UNITE', 'UNITE', 'UNITE') MATCHING (CODE)"));
        c.Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES ('PRESTATION', 'PRESTATION', 'PRESTATION') MATCHING (CODE)"));
        auto q = c.Requete(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, STATUT, TYPE_IDENTIFIANT, IDENTIFIANT, ASSUJETTI_TVA, NUMERO_TVA) "
                                          "VALUES ('DURAND', 'CLIENT', 'ENTREPRISE', 1, '542 107 651 00010', TRUE, 'FR40542107651') RETURNING ID_TIERS"));
        if (q->Ouvrir())
            client = q->Champ(0).Entier64();
        c.Executer(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, MODE_REGLEMENT) VALUES (?, '30FM')"), {client});
        c.Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, ADRESSE, CODE_POSTAL, VILLE, PAYS, FACTURATION_PRINCIPALE, "
                                  "LIVRAISON_PRINCIPALE) VALUES (?, 'Client Durand', '3 place du Marché', '75002', 'Paris', 'FR', TRUE, TRUE)"),
                   {client});
        c.Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES_FE (ID_TIERS, ADRESSE, SCHEMA, ACTIVE, PAR_DEFAUT) VALUES (?, '542107651', '0225', TRUE, TRUE)"),
                   {client});
        // The same prepared insert serves all 40 articles; its cursor is closed after each key is
        // read, before new values are bound.
        auto a = c.Requete(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, NATURE, GESTION_STOCK) VALUES (?, ?, ?, ?, FALSE) "
                                          "RETURNING ID_ARTICLE"));
        // Every fourth article, from 0 to 36, is a service, which gives 10 services and 30 goods.
        for (int i = 0; i < NbLignesFacture; ++i) {
            a->LierPositions({QStringLiteral("Q%1").arg(i), QStringLiteral("Article %1").arg(i),
                              i % 4 ? QStringLiteral("UNITE") : QStringLiteral("PRESTATION"), i % 4 ? QStringLiteral("BIEN") : QStringLiteral("SERVICE")});
            if (a->Ouvrir())
                articles << a->Champ(0).Entier64();
            a->Fermer();
        }
    });
    // Installed before the rates are looked up and the totals computed below.
    zov::TxPiecesVente::InstallerAppuisTotaux();
    // Makes 4 invoices: the one at index 0 serves the warm-up print and PdfSeul, and those at 1 to
    // 3 are issued by the window.
    for (int n = 0; n < NbEmissions + 1; ++n) {
        zov::TxPieceVente p = zov::TxPiecesVente::NouvellePourClient(int(client), QStringLiteral("FACCLI"));
        for (int i = 0; i < NbLignesFacture; ++i) {
            zov::TxLigneVente l;
            // The article and its line share the index i, so the type chosen below by i % 4 agrees
            // with the one stored for the article.
            l.IdArticle = int32_t(articles.value(i));
            l.Reference = QStringLiteral("Q%1").arg(i);
            l.Libelle = QStringLiteral("Article %1").arg(i);
            l.TypeArticle = i % 4 ? QStringLiteral("UNITE") : QStringLiteral("PRESTATION");
            // Quantities cycle through 1, 2 and 3 while prices rise from 10 to 49: line index 5
            // has a quantity of 3 at 15, so 45 net.
            l.Quantite = 1 + i % 3;
            l.Unite = QStringLiteral("Pce");
            l.PrixUnitaireHt = zov::Monnaie(10 + i);
            l.CodeTva = QStringLiteral("T20");
            // The rate is looked up from the code, so the code has to be assigned first.
            l.TauxTva = zov::TxPiecesVente::TauxDuCode(l.CodeTva);
            p.Lignes << l;
        }
        // Totals are computed once all the lines are in and before the invoice is saved as
        // validated.
        p.CalculerTotaux();
        Quarante << zov::TxPiecesVente::EnregistrerValide(p);
    }
    const QString modeles = DossierModeles + QStringLiteral("/FACTURE");
    QDir().mkpath(modeles);
    // The setting names the root folder, while the template itself goes into its FACTURE
    // subfolder.
    zov::TxConnexion::EcrireReglage(QStringLiteral("Editions"), QStringLiteral("Modeles"), DossierModeles);
    // Written as the program writes a template, its fingerprint kept: a
    // file the program did not write does not print.
    zov::report::RemplacerOctets(
        modeles + QStringLiteral("/1 Facture.modele"),
        zov::report::LireOctets(zov::mesure::RacineSources() + QStringLiteral("/tests/report/fixtures/facture-impression.modele")));
    zov::InstallerAssembleurFacturX();
    // The factory is returned by reference and assigned here, so the window produces its PDF with
    // the same function that PdfSeul times directly.
    zov::FabriqueFacturX() = zov::ImprimerFacturX;
    // The window's faces read once, as they are by the time a person opens
    // it from a list of the running program.
    {
        QWidget fenetre;
        for (const zov::TxRoleTexte role : {zov::TxRoleTexte::rtTitre, zov::TxRoleTexte::rtCorps, zov::TxRoleTexte::rtFaible})
            zov::AjouterEtiquette(&fenetre, QStringLiteral("Facture électronique"), 0, 0, 200, role);
    }
    // One print first: the template and fonts read once, for both runs.
    zov::ImprimerFacturX(Quarante.value(0), zov::EcrireCII(zov::TxFluxFactures::Preparer(Quarante.value(0)).Facture), QStringLiteral("urn:cen.eu:en16931:2017"));
}

// The window of each invoice still to issue, "Émettre…" in Factur-X by hand
// (no platform interface), the file saved, the window closed again.
void FenetreEmettre(benchmark::State& s)
{
    PreparerQuarante();
    // The platform code is changed for this benchmark only. The old one is kept in avant and put
    // back at the end, because these settings are stored in the database.
    zov::TxReglagesPlateforme r = zov::TxPlateformes::Lire();
    const QString avant = r.Code;
    r.Code = QStringLiteral("MANUEL");
    zov::TxPlateformes::Enregistrer(r);
    int emis = 0, suivis = 0;
    // The tests go from specific to general: a window that offers BtnEmettre, the same window
    // without it, a question with "Oui", then a plain message.
    zov::SurMontrerModal = [&](QDialog* d) {
        if (auto* b = d->findChild<zov::TZov_Bouton*>(QStringLiteral("BtnEmettre"))) {
            // The format has to be chosen before the button's result is returned, as returning it
            // ends the dialog.
            d->findChild<zov::TZov_ListeDeroulante*>(QStringLiteral("LsFormat"))->SetValeur(QStringLiteral("FACTURX"));
            // A disabled button gives cancel, so nothing is issued and the check after the loop
            // reports it.
            return b->isEnabled() ? b->ModalResult() : int(zov::mrCancel);
        }
        if (d->objectName() == QLatin1String("FenetreFactureElectronique")) {
            // Reached when the window shows without BtnEmettre. It counts that the window came
            // back after issuing, then closes it.
            ++suivis;
            return int(zov::mrCancel);
        }
        if (Bouton(d, "Oui") != int(zov::mrCancel))
            return Bouton(d, "Oui");
        return Bouton(d, "OK");
    };
    int fichier = 0;
    // Takes the place of the file dialog. Each call gives a new name, f1.pdf, f2.pdf and so on, so
    // no export overwrites an earlier one; returning true accepts the choice.
    zov::SurDemanderFichierExport = [&](QWidget*, const QString&, const QString&, const QString&, QString& chemin, int& index) {
        chemin = DossierFichiers + QStringLiteral("/f%1.pdf").arg(++fichier);
        index = 0;
        return true;
    };
    int n = 0;
    for (auto _ : s) {
        // Starts at index 1 and never reuses an invoice, since one that has been issued can't be
        // issued again as new. The fixed iteration count keeps the index within the list.
        const qint64 id = Quarante.value(1 + n++);
        zov::xOuvrirFactureElectronique(id, QStringLiteral("VENTES.FACTURES"));
        // An issue counts only if a flow row is stored for the invoice and the file last asked for
        // exists on disk.
        emis += zov::TxFluxFactures::Dernier(id).Id > 0 && QFile::exists(DossierFichiers + QStringLiteral("/f%1.pdf").arg(fichier)) ? 1 : 0;
    }
    // Both handlers hold references to local variables and are removed before the function
    // returns.
    zov::SurMontrerModal = nullptr;
    zov::SurDemanderFichierExport = nullptr;
    // Read again before restoring the code, so that settings saved during the run are not
    // overwritten with older values.
    r = zov::TxPlateformes::Lire();
    r.Code = avant;
    zov::TxPlateformes::Enregistrer(r);
    // Every iteration must have issued its file and shown the window again afterwards; otherwise
    // the time does not cover the whole path.
    if (emis != int(s.iterations()) || suivis != int(s.iterations()))
        s.SkipWithError("la fenêtre n'a pas émis la facture");
}

void PdfSeul(benchmark::State& s)
{
    PreparerQuarante();
    // Index 0 is the invoice the window never touches, and its template and fonts have already
    // been read by the warm-up print.
    const qint64 id = Quarante.value(0);
    // Preparing the invoice and writing its XML stay outside the loop, so only the making of the
    // PDF is timed.
    const zov::TxPreparationFacture prep = zov::TxFluxFactures::Preparer(id);
    const QByteArray cii = zov::EcrireCII(prep.Facture);
    for (auto _ : s) {
        const QByteArray pdf = zov::ImprimerFacturX(id, cii, prep.Facture.Profil);
        // A PDF file begins with these four characters, so an empty or failed result is caught
        // here.
        if (!pdf.startsWith("%PDF"))
            s.SkipWithError("pas de PDF");
        benchmark::DoNotOptimize(pdf.data());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is built, so it must be set before then.
    // A value chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir autorite, dossier;
    // Waits for the script to finish and takes its exit code. Without the test authority the TLS
    // service can't be set up, so the program stops.
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {(zov::mesure::RacineSources() + QStringLiteral("/tests/support/pair_smtp.py")), QStringLiteral("--creer-autorite"),
                           autorite.path()})
        != 0) {
        std::printf("Autorité d'essai impossible à créer\n");
        return 1;
    }
    // These variables are set before the service, the connection and the windows exist, so code
    // that reads them finds the temporary folders, which are removed when main ends.
    qputenv("ZOV_AUTORITE_ESSAI", autorite.path().toUtf8());
    qputenv("PUBLIC", dossier.path().toUtf8());
    qputenv("APPDATA", (dossier.path() + QStringLiteral("/appdata")).toUtf8());
    QDir().mkpath(dossier.path() + QStringLiteral("/programme"));
    zov::TxConnexion::DefinirDossierProgramme(dossier.path() + QStringLiteral("/programme"));
    DossierModeles = dossier.path() + QStringLiteral("/modeles");
    DossierFichiers = dossier.path() + QStringLiteral("/fichiers");
    QDir().mkpath(DossierFichiers);
    zov::test::TxAutoriteEssai confiance;
    auto service = std::make_unique<zov::test::TxServiceJetons>(true);
    Service = service.get();
    // The answers are fixed: each invoice posted gets 201 and the same id, so the service does
    // almost no work of its own and both sides meet the same reply.
    Service->Pair().RepondreA("/v1.beta/invoices", 201, R"({"id":4242})");
    // An empty page with nothing after it, so a reading of the statuses ends after one answer.
    Service->Pair().RepondreA("/v1.beta/invoice_events", 200, R"({"has_after":false,"data":[]})");
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // Points the deposits at the local service, and must be done before the first of them.
    zov::DefinirAdresseApiSuperPdp(Service->Pair().Adresse());
    zov::InstallerPortPlateforme();
    // Needs the database open and Service set, since it stores the client id and secret of the
    // test service in the settings.
    Preparer();
    zov::TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("BANC");
    u.EstAdmin = true;
    // Opened before any window is shown, so the screens run under a known administrator.
    zov::Session().Ouvrir(u);
    // One token for the bare client's header.
    zov::test::TxPlateformeEssai(Service->UrlJeton(), Service->ClientId, Service->Secret).JetonActuel();
    // Iteration counts are fixed because each pass is long, and they appear in the names that the
    // lookups below use.
    benchmark::RegisterBenchmark("depot/deposer_par_api", Depots)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("depot/client_nu", ClientNu)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("depot/lot_deposer_200", LotDeposer)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("depot/boucle_deposer_200", BoucleDeposer)->Unit(benchmark::kMillisecond)->Iterations(3);
    // UseManualTime makes the benchmark report the time set in LotOuvrir, and adds manual_time to
    // the end of its name.
    benchmark::RegisterBenchmark("depot/lot_ouvrir_5000", LotOuvrir)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
    benchmark::RegisterBenchmark("depot/lignes_5000", LignesSeules)->Unit(benchmark::kMillisecond)->Iterations(3);
    // Must not exceed NbEmissions, as there is one invoice per iteration.
    benchmark::RegisterBenchmark("depot/fenetre_emettre_facturx", FenetreEmettre)->Unit(benchmark::kMillisecond)->Iterations(NbEmissions);
    benchmark::RegisterBenchmark("depot/pdf_facturx", PdfSeul)->Unit(benchmark::kMillisecond)->Iterations(NbEmissions);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double depots = releve.Temps["depot/deposer_par_api/iterations:2"];
    const double nu = releve.Temps["depot/client_nu/iterations:2"];
    // Both times are required, so a filter that leaves out one side of a pair drops its line from
    // the report.
    if (depots > 0 && nu > 0)
        std::printf("%d factures émises déposées par l'interface : %.1f ms ; %d POST des mêmes octets par le client HTTP : %.1f ms ; "
                    "rapport %.2f (objectif : 3 au plus)\n",
                    NbFactures, depots, NbFactures, nu, depots / nu);
    const double lot = releve.Temps["depot/lot_deposer_200/iterations:3"];
    const double boucle = releve.Temps["depot/boucle_deposer_200/iterations:3"];
    if (lot > 0 && boucle > 0)
        std::printf("« Déposer la sélection » de %d factures : %.1f ms ; DeposerParApi des mêmes en boucle et une relève : %.1f ms ; "
                    "rapport %.2f (objectif : 1,2 au plus)\n",
                    NbLot, lot, boucle, lot / boucle);
    // With manual timing the name ends in /iterations:3/manual_time, in that order.
    const double ouvrir = releve.Temps["depot/lot_ouvrir_5000/iterations:3/manual_time"];
    const double lignes = releve.Temps["depot/lignes_5000/iterations:3"];
    if (ouvrir > 0 && lignes > 0)
        std::printf("Fenêtre en lot depuis « Déposer… » sur %d candidats jusqu'à la grille : %.1f ms ; LignesDepot et EnAttente seuls : "
                    "%.1f ms ; rapport %.2f (objectif : 1,5 au plus)\n",
                    NbCandidats, ouvrir, lignes, ouvrir / lignes);
    // Built from the constant, so these two lookups follow a change of NbEmissions, unlike the
    // literal suffixes above.
    const std::string it = "/iterations:" + std::to_string(NbEmissions);
    const double emettre = releve.Temps["depot/fenetre_emettre_facturx" + it];
    const double pdf = releve.Temps["depot/pdf_facturx" + it];
    if (emettre > 0 && pdf > 0)
        std::printf("« Émettre » en Factur-X d'une facture de %d lignes jusqu'au fichier enregistré : %.1f ms ; PdfFacturX du même document "
                    "seul : %.1f ms ; rapport %.2f (objectif : 3 au plus)\n",
                    NbLignesFacture, emettre, pdf, emettre / pdf);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    // Cleared because the unique_ptr destroys the service when main returns, which would leave
    // this pointer dangling.
    Service = nullptr;
    return 0;
}
