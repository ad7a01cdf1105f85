// Cheque deposits in the gallery: the list with one deposit made, and the
// new deposit dialog over the cheques still waiting.
#include "core/Connexion.h"
#include "data/payments/Remises.h"
#include "screens/23-payments/RemisesCheques.h"
#include "tests/data/payments/PaiementsDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Dialogues.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_remises {

// Five cheques of two customers, the first two deposited; the bank's id.
int32_t PoserCheques()
{
    int32_t banque = 0;
    QVector<qint64> cheques;
    // One transaction covers the bank, the customers and the cheques, so a failure part way leaves
    // none of them. The ids come out through variables declared outside the lambda.
    Connexion().DansTransaction([&] {
        banque = Connexion().ScalaireEntier(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE, IBAN) VALUES ('CMB', "
                                                           "'Crédit Mutuel de Bretagne', 'FR7615589297010001234567890') "
                                                           "RETURNING ID_BANQUE"),
                                            {}, 0);
        // The codes are plain ASCII and the names are read as UTF-8.
        const char* const noms[][2] = {{"LENOIR", "Garage Lenoir"}, {"AMBUKEMPER", "Ambulances de Kemper"}};
        QVector<int32_t> clients;
        for (const auto& n : noms) {
            const int32_t id = Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', ?) RETURNING ID_TIERS"), {QString::fromLatin1(n[0])}, 0);
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"),
                                 {id, QString::fromUtf8(n[1])});
            clients << id;
        }
        // Client is an index into the clients list filled above, not a database id, and Jour is a
        // day of March 2025.
        const struct {
            int Client;
            const char* Montant;
            const char* Reference;
            int Jour;
        } lignes[] = {{0, "412.80", "4471203", 3}, {1, "1260.00", "0098812", 5}, {0, "96.50", "4471219", 9},
                      {1, "645.00", "0098840", 12}, {0, "230.40", "4471233", 14}};
        int n = 0;
        // The counter is raised before use, so the numbers run from 881 to 885, padded to six
        // digits: RC000881 to RC000885. The ids are appended in the order of the table, which the
        // deposit below relies on.
        for (const auto& l : lignes)
            cheques << Connexion().ScalaireInt64(
                QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN_NORME, "
                               "REFERENCE) VALUES (?, 'ENCAISSEMENT', ?, ?, ?, '20', ?) RETURNING ID_REGLEMENT"),
                {QStringLiteral("RC%1").arg(++n + 880, 6, 10, QChar(u'0')), clients[l.Client], J(2025, 3, l.Jour).VersDate(),
                 QVariant::fromValue(M(l.Montant)), QString::fromLatin1(l.Reference)},
                0);
    });
    // The deposit takes the cheques of 3 and 5 March, 412.80 + 1260.00 = 1672.80, and is dated
    // after both. The other three, 96.50 + 645.00 + 230.40 = 971.90, stay for the dialog to offer.
    TxRemises::Creer(J(2025, 3, 10), banque, {cheques[0], cheques[1]}, QStringLiteral("Déposée à l'agence de Quimper"));
    return banque;
}

std::function<void()> PlancheRemises(TxVue* vue, bool dialogue)
{
    auto* d = new TxDossierPlanche(vue, QStringLiteral("REMISES.FDB"), "les remises de chèques");
    if (!d->Ouvert())
        return {};
    PoserCheques();
    if (dialogue) {
        // Filled by CreerDialogueRemise through its reference parameter, so it can be used only
        // after that call.
        TxDialogueRemise* etat = nullptr;
        TxFenetreDialogue* f = CreerDialogueRemise(TxRemises::ChequesARemettre(), etat);
        etat->EcrireCellule(1, 0, QString());
        // Qt::Widget turns the dialog from a window into a child drawn inside the sheet. Changing
        // the parent hides a widget in Qt, which is why show comes last.
        f->setParent(vue, Qt::Widget);
        f->move(0, 0);
        f->show();
        return {};
    }
    auto* v = PoserEcran<TxVueRemisesCheques>(vue, QStringLiteral("FINANCIER.REMISES_CHEQUES"));
    return [v] { v->Activer(); };
}

// Both lambdas ignore the flag the gallery passes and give their own, false for the list and true
// for the dialog. The && means the second sheet is registered only if the first registration
// returned true.
const bool InscritesRemises =
    InscrirePlanche(QStringLiteral("remises-cheques"), QSize(1200, 360), [](TxVue* v, bool) { return PlancheRemises(v, false); })
    && InscrirePlanche(QStringLiteral("remise-nouvelle"), QSize(900, 620), [](TxVue* v, bool) { return PlancheRemises(v, true); });

} // namespace galerie_planche_remises

} // namespace zov::test
