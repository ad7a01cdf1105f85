/*
 * Checks that zones taken from a lot are all destroyed, whatever the order in which blocks, lots
 * and loose zones go away. Each case fills blocks with zones that share one witness text and lets
 * everything die before it returns; the loop then looks at whether the witness is the last holder
 * of its text.
 */
#include "report/language/ModeleEdition.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zov::report;

namespace {

// Every zone holds a copy of this text: once it is alone again, every
// zone made was destroyed (the memory itself is for the sanitizer to see).
QString Temoin() { return QString(40, u'z'); }

struct TxCasLot {
    const char* Nom;
    std::function<void(const QString& temoin)> Faire;
};

std::unique_ptr<TxZone> Nouvelle(TxLotZones& lot, const QString& temoin)
{
    auto z = lot.Nouvelle();
    z->Texte = temoin;
    return z;
}

std::unique_ptr<TxZone> DuTas(const QString& temoin)
{
    auto z = std::make_unique<TxZone>();
    z->Texte = temoin;
    return z;
}

} // namespace

TEST(LotZones, BlocsEtLotsDansToutOrdre)
{
    const TxCasLot cas[] = {
        {"bloc sur deux morceaux du lot, lot parti avant",
         [](const QString& t) {
             // Declared outside the inner scope so as to outlive the lot: zone 69 must still be
             // readable once the lot is gone.
             auto bloc = std::make_unique<TxBloc>();
             {
                 TxLotZones lot;
                 for (int i = 0; i < 70; ++i)
                     bloc->Zones.push_back(Nouvelle(lot, t));
             }
             EXPECT_EQ(bloc->Zones[69]->Texte, t);
         }},
        {"bloc parti avant son lot, qui taille encore",
         [](const QString& t) {
             TxLotZones lot;
             {
                 TxBloc bloc;
                 for (int i = 0; i < 5; ++i)
                     bloc.Zones.push_back(Nouvelle(lot, t));
             }
             auto z = Nouvelle(lot, t);
             TxBloc autre;
             for (int i = 0; i < 40; ++i)
                 autre.Zones.push_back(Nouvelle(lot, t));
         }},
        {"deux lots mêlés, zones du tas et places vides",
         [](const QString& t) {
             TxBloc bloc;
             // Locals die in reverse order: both lots go before the block that holds their zones,
             // heap zones and null places side by side.
             TxLotZones a, b;
             for (int i = 0; i < 50; ++i) {
                 bloc.Zones.push_back(Nouvelle(i % 3 ? a : b, t));
                 if (i % 7 == 0)
                     bloc.Zones.push_back(DuTas(t));
                 if (i % 11 == 0)
                     bloc.Zones.push_back(nullptr);
             }
         }},
        {"un morceau partagé entre deux blocs, l'un vidé à la main",
         [](const QString& t) {
             auto premier = std::make_unique<TxBloc>();
             auto second = std::make_unique<TxBloc>();
             TxLotZones lot;
             for (int i = 0; i < 20; ++i)
                 (i % 2 ? premier : second)->Zones.push_back(Nouvelle(lot, t));
             // A zone moved out of a block, then freed on its own.
             auto seule = std::move(premier->Zones[3]);
             // The order is the point: one block goes while the other still uses the same chunk,
             // and the loose zone outlives both. Its place in the first block stays null.
             second.reset();
             premier->Zones.pop_back();
             premier.reset();
             seule.reset();
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A new text for each case, so that a zone left over by one cannot make the next fail.
        const QString temoin = Temoin();
        c.Faire(temoin);
        EXPECT_TRUE(temoin.isDetached());
    }
}
