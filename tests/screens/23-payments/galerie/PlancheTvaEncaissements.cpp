// The VAT-on-receipts list in the gallery: two service invoices paid, one
// over two rates, grouped by rate with their totals.
#include "screens/23-payments/TvaEncaissements.h"
#include "tests/data/payments/EncaissementsDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_tva_encaissements {

// Writes an invoice, its single instalment, a payment and the link between them. The same paye
// serves for all three amounts, so it has to equal the invoice total with tax for the invoice to
// be settled exactly.
void Encaisser(int32_t client, const char* numero, const QVector<TxLigneEcrite>& lignes, const char* paye)
{
    TxEnTete e;
    e.Type = QStringLiteral("FACCLI");
    e.Numero = QString::fromLatin1(numero);
    e.IdTiers = client;
    const qint64 piece = Document(e, lignes);
    const qint64 echeance = EcheanceDe(piece, client, M(paye));
    TxReglementEcrit r;
    r.Montant = paye;
    r.IdTiers = client;
    r.Nature = QStringLiteral("ENCAISSEMENT");
    Poser(ReglementEcrit(r), echeance, paye);
}

std::function<void()> PlancheTva(TxVue* vue, bool)
{
    auto* d = new TxDossierPlanche(vue, QStringLiteral("TVA.FDB"), "la TVA sur les encaissements");
    if (!d->Ouvert())
        return {};
    const int32_t client = Tiers(QStringLiteral("LENOIR"));
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Garage Lenoir', TRUE)"),
           {client});
    const int32_t service = ArticleDeNature(QStringLiteral("SERVICE"));
    // 250 at 20 % gives 300 and 80 at 10 % gives 88, hence 388. With the next invoice, 120 at 20 %
    // giving 144, the 20 % group has a base of 370 and a tax of 74, and the 10 % group a base of
    // 80 and a tax of 8.
    Encaisser(client, "FA00310", {{"250", 20, service}, {"80", 10, service}}, "388");
    Encaisser(client, "FA00314", {{"120", 20, service}}, "144");
    auto* v = PoserEcran<TxVueTvaEncaissements>(vue, QStringLiteral("FINANCIER.TVA_ENCAISSEMENTS"));
    return [v] { v->Activer(); };
}

// Registered while the program loads, through the initialiser.
const bool InscriteTva = InscrirePlanche(QStringLiteral("tva-encaissements"), QSize(1200, 400), PlancheTva);

} // namespace galerie_planche_tva_encaissements

} // namespace zov::test
