// The accounting screens against their data: the review dialog of the third
// parties' accounts opened (rows read, table filled, cancelled) over 10,000
// customers and suppliers, beside TxComptabilite::RevueComptes alone, goal
// 1.5 or less; « Préparer » of the transfer screen over a month of 10,000
// invoices of 3 lines, beside TxTransfertsCompta::Preparer alone, goal 1.2
// or less. Each side keeps its best of three rounds.
#include "core/Connexion.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/Comptabilite.h"
#include "screens/24-banking/Comptabilite.h"
#include "screens/24-banking/TransfertComptable.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/forms/Tableau.h"

#include <QElapsedTimer>

#include "bench/EcranMesure.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Also the exact number of entries a preparation must return to count as valid.
constexpr int NbDocuments = 10000;
constexpr int NbTiers = 10000; // half customers, half suppliers
constexpr int NbTours = 3;

// Writes the VAT code, the third parties and the invoices in one transaction.
void Ecrire()
{
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, COMPTE_TVA_COLLECTEE) "
                                                 "VALUES ('T20', 'T20', 20, TRUE, '445710')"));
        // The loops run inside the server, sparing a round trip per row. Even numbers make
        // customers, odd ones suppliers, 5,000 of each. Invoices go to the first 20 customers
        // through MIN(ID_TIERS) + 2 * MOD(I, 20), which relies on consecutive identifiers starting
        // with a customer: invoice 3 gets the minimum plus 6, customer C6. Dates stay within 1 to
        // 28 January. Lines of 10, 20 and 30 give the 60 net, 12 VAT and 72 total of the header.
        zov::Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK (N INTEGER = ?, D INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE T INTEGER; DECLARE P BIGINT; BEGIN "
            "WHILE (I < N) DO BEGIN "
            "IF (MOD(I, 2) = 0) THEN BEGIN "
            "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'C' || :I) RETURNING ID_TIERS INTO :T; "
            "INSERT INTO TIERS_CLIENT (ID_TIERS, COMPTE_COMPTABLE, COMPTE_ACOMPTE) VALUES (:T, '411C' || :I, '4191C' || :I); END "
            "ELSE BEGIN "
            "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('FOURNISSEUR', 'F' || :I) RETURNING ID_TIERS INTO :T; "
            "INSERT INTO TIERS_FOURNISSEUR (ID_TIERS, COMPTE_COMPTABLE) VALUES (:T, '401F' || :I); END "
            "INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (:T, 'Tiers ' || :I, TRUE); "
            "I = I + 1; END "
            "I = 0; "
            "WHILE (I < D) DO BEGIN "
            "SELECT MIN(ID_TIERS) + 2 * MOD(:I, 20) FROM TIERS INTO :T; "
            "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, FACT_NOM, TOTAL_BRUT_HT, "
            "TOTAL_HT_LIGNES, TOTAL_HT_NET, TOTAL_TVA, TOTAL_TTC, NET_A_PAYER) VALUES ('FACCLI', 'VALIDE', "
            "'FA' || LPAD(:I, 6, '0'), DATEADD(MOD(:I, 28) DAY TO DATE '2025-01-01'), :T, 'Client', 60, 60, 60, 12, 72, 72) "
            "RETURNING ID_PIECE INTO :P; "
            "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, REFERENCE, LIBELLE, QUANTITE, UNITE, PRIX_UNITAIRE_HT, "
            "CODE_TVA, TAUX_TVA, MONTANT_HT, MONTANT_TVA, MONTANT_TTC, COMPTE_VENTE) VALUES "
            "(:P, 1, 'ARTICLE', 'R1', 'Main d''oeuvre', 1, 'H', 10, 'T20', 20, 10, 2, 12, '706000'); "
            "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, REFERENCE, LIBELLE, QUANTITE, UNITE, PRIX_UNITAIRE_HT, "
            "CODE_TVA, TAUX_TVA, MONTANT_HT, MONTANT_TVA, MONTANT_TTC, COMPTE_VENTE) VALUES "
            "(:P, 2, 'ARTICLE', 'R2', 'Filtre', 1, 'U', 20, 'T20', 20, 20, 4, 24, '707000'); "
            "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, REFERENCE, LIBELLE, QUANTITE, UNITE, PRIX_UNITAIRE_HT, "
            "CODE_TVA, TAUX_TVA, MONTANT_HT, MONTANT_TVA, MONTANT_TTC, COMPTE_VENTE) VALUES "
            "(:P, 3, 'ARTICLE', 'R3', 'Huile', 1, 'L', 30, 'T20', 20, 30, 6, 36, '707000'); "
            "I = I + 1; END END"),
            {NbTiers, NbDocuments});
    });
    // Installed once the rows are in, and taken away again at the end of main.
    zov::TxPiecesVente::InstallerAppuisTotaux();
}

double Secondes(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// Ecrire gives customers accounts in 411C, so none of them starts with this root. Both review
// measures call this after starting their timer, so reading the options weighs on each alike.
zov::TxOptionsComptables OptionsRevues()
{
    zov::TxOptionsComptables o = zov::TxComptabilite::Lire();
    o.RacineClients = QStringLiteral("410");
    return o;
}

double Revue()
{
    QElapsedTimer t;
    t.start();
    const auto l = zov::TxComptabilite::RevueComptes(OptionsRevues());
    const double s = Secondes(t);
    // The time is taken before this check. A review with fewer rows than third parties returns -1,
    // which main treats as a failed round.
    return l.size() >= NbTiers ? s : -1;
}

// Times the whole dialog without a user: the SurMontrerModal hook stands in for showing it, counts
// the rows of its table and answers cancel.
double DialogueRevue()
{
    int lignes = -1;
    zov::SurMontrerModal = [&lignes](QDialog* d) {
        auto* tab = d->findChild<zov::TZov_Tableau*>();
        // Stays at -1 when the dialog has no table, so the check at the end fails.
        lignes = tab ? tab->NbLignes() : -1;
        return int(zov::mrCancel);
    };
    QElapsedTimer t;
    t.start();
    zov::xRevoirComptes(OptionsRevues());
    const double s = Secondes(t);
    // The hook holds a reference to the local lignes, so it must be removed before this method
    // returns.
    zov::SurMontrerModal = nullptr;
    // Expects at least 5,000 rows, the number of customers.
    return lignes >= NbTiers / 2 ? s : -1;
}

double Preparation()
{
    QElapsedTimer t;
    t.start();
    const auto p = zov::TxTransfertsCompta::Preparer(zov::DateHeure::Depuis(2025, 1, 1), zov::DateHeure::Depuis(2025, 1, 31), false);
    const double s = Secondes(t);
    // One entry per invoice is required, and a preparation that may be sent: a quick but partial
    // result must not count as a good time.
    return p.Ecritures.size() == NbDocuments && p.PeutPartir() ? s : -1;
}

// Same work as Preparation, started from the button. The dates come from the fields main has
// filled, and the result is read as soon as the click returns.
double Ecran(zov::TxVueTransfertCompta& v)
{
    QElapsedTimer t;
    t.start();
    v.BtPreparer()->Cliquer();
    const double s = Secondes(t);
    return v.Preparation().Ecritures.size() == NbDocuments && v.BtTransferer()->isEnabled() ? s : -1;
}

} // namespace

int main(int argc, char** argv)
{
    zov::mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    zov::mesure::ConnecterAdministrateur();
    zov::mesure::EcrireEtDire(NbTiers + NbDocuments, "tiers et factures", Ecrire);
    zov::TxVueTransfertCompta vue;
    vue.resize(1000, 820);
    vue.Activer();
    vue.DtDu()->SetValeur(zov::DateHeure::Depuis(2025, 1, 1));
    vue.DtAu()->SetValeur(zov::DateHeure::Depuis(2025, 1, 31));
    // Starts at the largest double so that the first round always replaces it.
    double revue = std::numeric_limits<double>::max(), dialogue = revue, preparation = revue, ecran = revue;
    bool complet = true;
    // Stops at the first failed round. The -1 may then end up in a minimum, but complet is false
    // and no ratio is printed.
    for (int t = 0; t < NbTours && complet; ++t) {
        // The four are run in this order, each call alone beside its screen, so every round
        // compares them under close conditions.
        const double r = Revue(), d = DialogueRevue(), p = Preparation(), e = Ecran(vue);
        complet = r > 0 && d > 0 && p > 0 && e > 0;
        revue = std::min(revue, r);
        dialogue = std::min(dialogue, d);
        preparation = std::min(preparation, p);
        ecran = std::min(ecran, e);
        std::printf("tour %d : revue %.3f s, dialogue %.3f s, préparation %.3f s, « Préparer » %.3f s\n", t + 1, r, d, p, e);
    }
    int code = 0;
    if (complet) {
        std::printf("Dialogue de revue sur %d tiers : %.3f s ; TxComptabilite::RevueComptes seule : %.3f s ; rapport %.2f "
                    "(objectif : 1.5 au plus)\n",
                    NbTiers, dialogue, revue, dialogue / revue);
        std::printf("« Préparer » sur %d factures : %.3f s ; TxTransfertsCompta::Preparer seule : %.3f s ; rapport %.2f "
                    "(objectif : 1.2 au plus)\n",
                    NbDocuments, ecran, preparation, ecran / preparation);
    } else {
        // The failure only sets the exit code, so the clean-up below still runs.
        std::fprintf(stderr, "Mesure des écrans comptables incomplète.\n");
        code = 1;
    }
    // Undoes InstallerAppuisTotaux before the session and the connection are closed.
    zov::TxPiecesVente::DefinirAppuisTotaux({});
    zov::Session().Fermer();
    zov::mesure::FermerConnexion();
    return code;
}
