// The customer payments list in the gallery: a provisional cheque set on an
// invoice, named as the invoice bills, a validated transfer with credit
// left, one cancelled by its opposite, and the totals row.
#include "core/Preferences.h"
#include "screens/23-payments/ReglementsClients.h"
#include "tests/data/payments/EncaissementsDeTest.h"
#include "tests/data/payments/ReglementsDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_reglements_clients {

std::function<void()> PlancheReglements(TxVue* vue, bool)
{
    auto* d = new TxDossierPlanche(vue, QStringLiteral("REGLEMENTS.FDB"), "les règlements clients");
    if (!d->Ouvert())
        return {};
    // Written before the view is built, so that the list finds the setting when it loads.
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.PERIODE_PIECES"), QStringLiteral("0"));
    const int32_t client = Tiers(QStringLiteral("LENOIR"));
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Garage Lenoir', TRUE)"),
           {client});
    const int32_t autre = Tiers(QStringLiteral("KEMPER"));
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Ambulances de Kemper', TRUE)"),
           {autre});
    const int32_t service = ArticleDeNature(QStringLiteral("SERVICE"));
    TxEnTete e;
    e.Type = QStringLiteral("FACCLI");
    e.Numero = QStringLiteral("FA00310");
    e.IdTiers = client;
    // One line of 250 at 20 % comes to 300, the amount used below for the instalment, the cheque
    // and the sum set on it.
    const qint64 piece = Document(e, {{"250", 20, service}});
    // The billing name differs from the address name by « SARL », so the sheet shows which of the
    // two the list reads.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET FACT_NOM = 'Garage Lenoir SARL' WHERE ID_PIECE = ?"), {Id64(piece)});
    Ecrire(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE) VALUES ('BPO', 'Banque de l''Ouest')"));
    const qint64 echeance = EcheanceDe(piece, client, M("300"));
    TxReglementEcrit r;
    r.Montant = "300";
    r.IdTiers = client;
    r.Reference = QStringLiteral("CHQ 4471203");
    r.Moyen = QStringLiteral("CHQ");
    const qint64 cheque = ReglementEcrit(r);
    // The full 300 is set on the instalment, which leaves no credit on the cheque.
    Poser(cheque, echeance, "300");
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_BANQUE = (SELECT ID_BANQUE FROM BANQUES WHERE CODE = 'BPO') "
                          "WHERE ID_REGLEMENT = ?"),
           {Id64(cheque)});
    // No Poser follows for this transfer, so its whole 645 stays as credit.
    TxReglementEcrit v;
    v.Montant = "645";
    v.IdTiers = autre;
    v.Geste = QStringLiteral("VALIDATION");
    v.Moyen = QStringLiteral("VIR");
    v.Date = J(2025, 1, 10);
    ReglementEcrit(v);
    // The copy keeps the customer, the means and the VALIDATION gesture; just the amount and the
    // date change.
    TxReglementEcrit a = v;
    a.Montant = "90";
    a.Date = J(2025, 1, 8);
    const qint64 annule = ReglementEcrit(a);
    // Copied from the payment it cancels, so customer and means agree, with the amount negated: 90
    // - 90 = 0. The first payment has to be written before this one, since IdAnnule needs its id.
    // The four amounts written here add up to 300 + 645 + 90 - 90 = 945.
    TxReglementEcrit oppose = a;
    oppose.Montant = "-90";
    oppose.Nature = QStringLiteral("ANNULATION");
    oppose.Motif = QStringLiteral("Chèque sans provision");
    oppose.IdAnnule = annule;
    oppose.Geste = QStringLiteral("ANNULATION");
    oppose.Date = J(2025, 1, 12);
    ReglementEcrit(oppose);
    auto* liste = PoserEcran<TxVueReglementsClients>(vue, QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"));
    // Activation is handed back as a function for the gallery to call. It holds a plain pointer,
    // so the view must still exist at that moment.
    return [liste] { liste->Activer(); };
}

// Initialising this constant is what registers the sheet, as the program loads; nothing else needs
// to call it.
const bool InscriteReglements = InscrirePlanche(QStringLiteral("reglements-clients"), QSize(1900, 380), PlancheReglements);

} // namespace galerie_planche_reglements_clients

} // namespace zov::test
