// The document editor, offscreen: the proposals shown while a customer's
// name is typed in the header list, among 100,000 customers, against the
// word-search statement alone (built and read) for the same text; rounds
// alternated.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/MotsTiers.h"
#include "ui/editor/Editeur.h"

#include <QElapsedTimer>

#include "bench/EditeurMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace zov;

// Typed in lower case while the stored name is "Garage Dupontel", so finding it relies on a word
// search that ignores case.
const QString Tape = QStringLiteral("dupontel");
std::unique_ptr<TxVueFicheDevis> Editeur;
// Sizes of the last list and of the last result set, kept outside the loops so that main can print
// them side by side and show whether both sides found the same customers.
int NbPropositions = 0, NbLignes = 0;

// One customer in 20,000 is "Garage Dupontel"; the others share a few words.
void Generer()
{
    // One transaction holds the whole load, and the context variable set in the block lasts as
    // long as that transaction. MOD(I, 20000) = 7 holds for I = 7, 20007, 40007, 60007 and 80007,
    // hence five Dupontel; I = 12345 gives "Garage 123 Atelier 45" under code C0012346.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS "
            "  DECLARE I INTEGER = 0; "
            "  DECLARE ID INTEGER; "
            "  DECLARE NOM VARCHAR(120); "
            "BEGIN "
            "  RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', 'MESURE'); "
            "  WHILE (I < 100000) DO "
            "  BEGIN "
            "    NOM = IIF(MOD(I, 20000) = 7, 'Garage Dupontel', 'Garage ' || (I / 100) || ' Atelier ' || MOD(I, 100)); "
            "    INSERT INTO TIERS (CODE, TYPE_TIERS, NATURE) VALUES ('C' || LPAD(:I + 1, 7, '0'), 'CLIENT', 'CLIENT') "
            "      RETURNING ID_TIERS INTO ID; "
            "    INSERT INTO TIERS_CLIENT (ID_TIERS) VALUES (:ID); "
            "    INSERT INTO TIERS_ADRESSES (ID_TIERS, ORDRE, NOM, CODE_POSTAL, VILLE, PAYS, FACTURATION_PRINCIPALE, "
            "      LIVRAISON_PRINCIPALE) VALUES (:ID, 1, :NOM, LPAD(MOD(:I, 95000) + 1000, 5, '0'), 'Lyon', 'FR', TRUE, TRUE); "
            "    I = I + 1; "
            "  END "
            "END"));
    });
}

void Proposer(benchmark::State& etat)
{
    for (auto _ : etat)
        NbPropositions = int(Editeur->ProposerTiers(Tape).size());
    benchmark::DoNotOptimize(NbPropositions);
}

// The base of the ratio. The statement is built and prepared again at each pass, as a new typed
// text would require, and its rows are read to the end.
void RequeteSeule(benchmark::State& etat)
{
    for (auto _ : etat) {
        int n = 0;
        auto q = Connexion().Requete(TxMotsTiers::SqlClients(Tape, QString()));
        // Reading field 1 of each row makes the base pay for fetching and decoding the names, not
        // just for running the statement.
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            n += q->Champ(1).Texte().isEmpty() ? 0 : 1;
        NbLignes = n;
    }
    benchmark::DoNotOptimize(NbLignes);
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEditeur banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    QElapsedTimer montre;
    montre.start();
    Generer();
    std::printf("100000 clients et leurs mots écrits en %.1f s\n", double(montre.elapsed()) / 1000);
    TxPiecesVente::InstallerAppuisTotaux();
    mesure::ConnecterAdministrateur();
    // Held by pointer rather than as a local of main, so that it can be destroyed before the
    // session and the connection are closed.
    Editeur = std::make_unique<TxVueFicheDevis>();
    Editeur->SetCle(QStringLiteral("VENTES.DEVIS.FICHE"));
    Editeur->resize(1200, 760);
    Editeur->Ouvrir(QString());

    mesure::TxTours tours(5, 20);
    tours.Inscrire({{"propositions", Proposer}, {"requete", RequeteSeule}});
    tours.Lancer(argc, argv);
    const double propositions = tours.Meilleur("propositions"), requete = tours.Meilleur("requete");
    std::printf("Propositions : %d, lignes de la requête : %d\n", NbPropositions, NbLignes);
    // A base of zero would make the division meaningless, so no ratio is printed then. With 3.0
    // against 2.5 the line shows 1.20, within the goal.
    if (requete > 0)
        std::printf("Propositions d'un nom tapé parmi 100 000 clients / requête par mots seule : "
                    "rapport %.2f (objectif : 1.5 au plus)\n",
                    propositions / requete);
    benchmark::Shutdown();
    // Teardown runs backwards: the editor goes first, while the session, the totals support and
    // the connection it was opened with still exist.
    Editeur.reset();
    Session().Fermer();
    TxPiecesVente::DefinirAppuisTotaux({});
    mesure::FermerConnexion();
    return 0;
}
