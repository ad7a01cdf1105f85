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
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/payments/EncaissementsFe.h"
#include "einvoice/DepotFe.h"
#include "einvoice/EvenementsFe.h"
#include "einvoice/Plateformes.h"
#include "platform/net/ClientHttp.h"
#include "screens/26-einvoicing/Lot.h"
#include "tests/einvoice/ServiceJetons.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int NbFactures = 1000;
constexpr int NbLot = 200;
constexpr int NbCandidats = 5000;
zov::test::TxServiceJetons* Service = nullptr;
const QByteArray Octets = QByteArray("<?xml version=\"1.0\"?><Facture>") + QByteArray(4000, 'x') + "</Facture>";
QVector<qint64> Pieces;

// Invoices already issued for the platform, not handed over.
void Preparer()
{
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE, STATUT) VALUES ('CLIENT', 'C1', 'ENTREPRISE')"));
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
        zov::Connexion().DansTransaction([] { zov::Connexion().Executer(QStringLiteral("UPDATE FE_FLUX SET ID_PLATEFORME = NULL")); });
        s.ResumeTiming();
        for (qint64 p : Pieces)
            benchmark::DoNotOptimize(zov::DeposerParApi(p, zov::TxFormatFacture::ffCII));
    }
}

void ClientNu(benchmark::State& s)
{
    const QByteArray jeton = "Bearer " + Service->AccesDonnes().value(0).toUtf8();
    for (auto _ : s) {
        for (int i = 0; i < NbFactures; ++i) {
            zov::net::TxRequeteHttp q;
            q.Methode = "POST";
            q.Url = Service->Pair().Adresse() + QStringLiteral("/v1.beta/invoices?external_id=FA%1").arg(i);
            q.EnTetes.append(qMakePair(QByteArray("Authorization"), jeton));
            q.EnTetes.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
            q.EnTetes.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/xml")));
            q.Corps = Octets;
            const zov::net::TxReponseHttp r = zov::net::Envoyer(q);
            if (r.Statut != 201)
                s.SkipWithError("réponse inattendue");
            benchmark::DoNotOptimize(r.Corps);
        }
    }
}

void Rendre(benchmark::State& s)
{
    s.PauseTiming();
    zov::Connexion().DansTransaction([] { zov::Connexion().Executer(QStringLiteral("UPDATE FE_FLUX SET ID_PLATEFORME = NULL")); });
    s.ResumeTiming();
}

// The button of that label in the dialog, its result; cancel without it.
int Bouton(QDialog* d, const char* libelle)
{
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
    zov::SurMontrerModal = [&](QDialog* d) {
        if (auto* b = d->findChild<zov::TZov_Bouton*>(QStringLiteral("BtnPrincipal"))) {
            b->OnClick(nullptr);
            return int(zov::mrCancel);
        }
        if (Bouton(d, "Oui") != int(zov::mrCancel))
            return Bouton(d, "Oui");
        for (zov::TZov_Etiquette* e : d->findChildren<zov::TZov_Etiquette*>())
            remis += e->Texte().startsWith(QStringLiteral("%1 document(s) remis").arg(NbLot)) ? 1 : 0;
        return Bouton(d, "OK");
    };
    for (auto _ : s) {
        Rendre(s);
        zov::xDeposerPieces(ids, 0, QStringLiteral("VENTES.FACTURES"));
    }
    zov::SurMontrerModal = nullptr;
    if (remis != int(s.iterations()))
        s.SkipWithError("la fenêtre n'a pas tout remis");
}

void BoucleDeposer(benchmark::State& s)
{
    const QVector<qint64> ids = Pieces.mid(0, NbLot);
    for (auto _ : s) {
        Rendre(s);
        for (qint64 p : ids)
            benchmark::DoNotOptimize(zov::DeposerParApi(p, zov::TxFormatFacture::ffCII));
        benchmark::DoNotOptimize(zov::TxFluxFactures::Relever());
    }
}

// 4,000 more issued invoices: 5,000 waiting for the platform.
QVector<qint64> Candidats;
void PreparerCandidats()
{
    if (!Candidats.isEmpty())
        return;
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("UPDATE FE_FLUX SET ID_PLATEFORME = NULL"));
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
    Candidats = zov::PiecesADeposer({QStringLiteral("FACCLI"), QStringLiteral("ACOCLI"), QStringLiteral("AVOCLI"), QStringLiteral("AVACLI")});
}

// From the list's "Déposer…" with nothing selected until the window shows.
void LotOuvrir(benchmark::State& s)
{
    PreparerCandidats();
    std::chrono::steady_clock::time_point debut;
    int vues = 0;
    zov::SurMontrerModal = [&](QDialog*) {
        s.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
        ++vues;
        return int(zov::mrCancel);
    };
    for (auto _ : s) {
        debut = std::chrono::steady_clock::now();
        zov::xDeposerDepuisListe({}, 0);
    }
    zov::SurMontrerModal = nullptr;
    if (Candidats.size() < NbCandidats || vues != int(s.iterations()))
        s.SkipWithError("la fenêtre ne s'est pas montrée sur les 5 000 candidats");
}

void LignesSeules(benchmark::State& s)
{
    PreparerCandidats();
    for (auto _ : s) {
        benchmark::DoNotOptimize(zov::LignesDepot(Candidats));
        benchmark::DoNotOptimize(zov::TxEncaissementsFe::EnAttente());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir autorite, dossier;
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {(zov::mesure::RacineSources() + QStringLiteral("/tests/support/pair_smtp.py")), QStringLiteral("--creer-autorite"),
                           autorite.path()})
        != 0) {
        std::printf("Autorité d'essai impossible à créer\n");
        return 1;
    }
    qputenv("ZOV_AUTORITE_ESSAI", autorite.path().toUtf8());
    qputenv("PUBLIC", dossier.path().toUtf8());
    zov::test::TxAutoriteEssai confiance;
    auto service = std::make_unique<zov::test::TxServiceJetons>(true);
    Service = service.get();
    Service->Pair().RepondreA("/v1.beta/invoices", 201, R"({"id":4242})");
    Service->Pair().RepondreA("/v1.beta/invoice_events", 200, R"({"has_after":false,"data":[]})");
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    zov::DefinirAdresseApiSuperPdp(Service->Pair().Adresse());
    zov::InstallerPortPlateforme();
    Preparer();
    zov::TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("BANC");
    u.EstAdmin = true;
    zov::Session().Ouvrir(u);
    // One token for the bare client's header.
    zov::test::TxPlateformeEssai(Service->UrlJeton(), Service->ClientId, Service->Secret).JetonActuel();
    benchmark::RegisterBenchmark("depot/deposer_par_api", Depots)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("depot/client_nu", ClientNu)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("depot/lot_deposer_200", LotDeposer)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("depot/boucle_deposer_200", BoucleDeposer)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("depot/lot_ouvrir_5000", LotOuvrir)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
    benchmark::RegisterBenchmark("depot/lignes_5000", LignesSeules)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double depots = releve.Temps["depot/deposer_par_api/iterations:2"];
    const double nu = releve.Temps["depot/client_nu/iterations:2"];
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
    const double ouvrir = releve.Temps["depot/lot_ouvrir_5000/iterations:3/manual_time"];
    const double lignes = releve.Temps["depot/lignes_5000/iterations:3"];
    if (ouvrir > 0 && lignes > 0)
        std::printf("Fenêtre en lot depuis « Déposer… » sur %d candidats jusqu'à la grille : %.1f ms ; LignesDepot et EnAttente seuls : "
                    "%.1f ms ; rapport %.2f (objectif : 1,5 au plus)\n",
                    NbCandidats, ouvrir, lignes, ouvrir / lignes);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    Service = nullptr;
    return 0;
}
