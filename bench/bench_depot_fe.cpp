// 1,000 issued invoices handed to the SUPER PDP platform played over TLS by
// DeposerParApi (line recomputed, stored bytes checked against their
// digest, connector opened, token, post, platform id stored), against 1,000
// POSTs of the same bytes by the bare HTTP client with a Bearer header, in
// the same run.
#include "core/Connexion.h"
#include "einvoice/DepotFe.h"
#include "einvoice/Plateformes.h"
#include "platform/net/ClientHttp.h"
#include "tests/einvoice/ServiceJetons.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int NbFactures = 1000;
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    zov::DefinirAdresseApiSuperPdp(Service->Pair().Adresse());
    Preparer();
    // One token for the bare client's header.
    zov::test::TxPlateformeEssai(Service->UrlJeton(), Service->ClientId, Service->Secret).JetonActuel();
    benchmark::RegisterBenchmark("depot/deposer_par_api", Depots)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("depot/client_nu", ClientNu)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double depots = releve.Temps["depot/deposer_par_api/iterations:2"];
    const double nu = releve.Temps["depot/client_nu/iterations:2"];
    if (depots > 0 && nu > 0)
        std::printf("%d factures émises déposées par l'interface : %.1f ms ; %d POST des mêmes octets par le client HTTP : %.1f ms ; "
                    "rapport %.2f (objectif : 3 au plus)\n",
                    NbFactures, depots, NbFactures, nu, depots / nu);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    Service = nullptr;
    return 0;
}
