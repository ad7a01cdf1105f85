// The new transfer-batch dialog opened (instalments read, grid and summary
// filled, cancelled) over 5,000 open supplier instalments, beside
// TxVirements::EcheancesAVirer alone; goal 2 or less. Best of three rounds.
#include "core/Connexion.h"
#include "screens/24-banking/LotsBancaires.h"
#include "ui/foundation/Dialogues.h"
#include "ui/forms/Tableau.h"

#include <QElapsedTimer>

#include "bench/EcranMesure.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int NbEcheances = 5000;
constexpr int NbTours = 3;

void Ecrire()
{
    // The clock is pinned so that the dialog sees the same day at each run; main hands back an
    // empty function at the end.
    zov::DefinirHorlogeSepa([] { return zov::DateHeure::Depuis(2026, 3, 10, 9, 30, 0); });
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('G', 'Garage Mesure')"));
        zov::Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, MOYEN_NORME) "
                                                 "VALUES ('VIRF', 'Virement', 0, '58') MATCHING (CODE)"));
        zov::Connexion().Executer(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE, IBAN, BIC) VALUES ('BQ', 'Banque', "
                                                 "'FR7630001007941234567890185', 'BNPAFRPP')"));
        // T keeps its value between passes, so a supplier is created on every tenth row and serves
        // the next nine: 5,000 instalments for 500 suppliers. Due dates cycle over 60 days, from 1
        // February 2026 (I = 0) to 1 April (I = 59), and so fall on both sides of the pinned date.
        zov::Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE T INTEGER; DECLARE P BIGINT; BEGIN "
            "WHILE (I < N) DO BEGIN "
            "IF (MOD(I, 10) = 0) THEN BEGIN "
            "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('FOURNISSEUR', 'F' || :I) RETURNING ID_TIERS INTO :T; "
            "INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (:T); "
            "INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (:T, 'Fournisseur ' || :I, TRUE); "
            "INSERT INTO TIERS_BANQUE (ID_TIERS, IBAN, BIC) VALUES (:T, 'DE89370400440532013000', 'COBADEFFXXX'); END "
            "INSERT INTO PIECES_ACHAT (TYPE_PIECE, ETAT, NUMERO, ID_TIERS, MODE_REGLEMENT, NET_A_PAYER) VALUES ('FACFOU', "
            "'VALIDE', 'FF-' || :I, :T, 'VIRF', 100) RETURNING ID_PIECE INTO :P; "
            "INSERT INTO PIECES_ACHAT_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, MODE_REGLEMENT) "
            "VALUES (:P, 1, :T, DATEADD(MOD(:I, 60) DAY TO DATE '2026-02-01'), 100, 'VIRF'); "
            "I = I + 1; END END"),
            {NbEcheances});
    });
}

double Secondes(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// Returns the time in seconds, or -1 when the number of instalments is not the one written, so
// that a short read cannot pass for a fast one. The date far in the future keeps any due date from
// being left out.
double Lecture()
{
    QElapsedTimer t;
    t.start();
    const auto e = zov::TxVirements::EcheancesAVirer(zov::DateHeure::Depuis(9999, 12, 31));
    const double s = Secondes(t);
    return e.size() == NbEcheances ? s : -1;
}

// Times the opening through the modal hook, which stands in for the user: it counts the rows of
// the grid and answers cancel.
double Dialogue()
{
    // Stays at -1 if the hook is never called or finds no grid, and the round is then rejected by
    // the comparison at the end.
    int lignes = -1;
    zov::SurMontrerModal = [&lignes](QDialog* d) {
        auto* tab = d->findChild<zov::TZov_Tableau*>();
        lignes = tab ? tab->NbLignes() : -1;
        return int(zov::mrCancel);
    };
    QElapsedTimer t;
    t.start();
    zov::xNouveauLotVirements();
    const double s = Secondes(t);
    // The hook holds a reference to a local variable, so it must be removed before this function
    // returns.
    zov::SurMontrerModal = nullptr;
    return lignes == NbEcheances ? s : -1;
}

} // namespace

int main(int argc, char** argv)
{
    zov::mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    zov::mesure::ConnecterAdministrateur();
    zov::mesure::EcrireEtDire(NbEcheances, "échéances fournisseurs", Ecrire);
    // Both start at the largest double so that the first round always replaces them.
    double lecture = std::numeric_limits<double>::max(), dialogue = lecture;
    bool complet = true;
    for (int t = 0; t < NbTours && complet; ++t) {
        const double l = Lecture(), d = Dialogue();
        // A rejected round returns -1, which ends the loop. That -1 also goes into the minimums
        // below, but they are printed only when every round was complete.
        complet = l > 0 && d > 0;
        lecture = std::min(lecture, l);
        dialogue = std::min(dialogue, d);
        std::printf("tour %d : échéances lues %.3f s, dialogue %.3f s\n", t + 1, l, d);
    }
    int code = 0;
    if (complet) {
        std::printf("Dialogue du nouveau lot de virements sur %d échéances : %.3f s ; TxVirements::EcheancesAVirer seule : %.3f s ; "
                    "rapport %.2f (objectif : 2 au plus)\n",
                    NbEcheances, dialogue, lecture, dialogue / lecture);
    } else {
        std::fprintf(stderr, "Mesure du lot de virements incomplète.\n");
        // The exit code tells a calling script that no ratio was produced.
        code = 1;
    }
    zov::DefinirHorlogeSepa({});
    zov::Session().Fermer();
    zov::mesure::FermerConnexion();
    return code;
}
