/*
 * Checks that the list and page layout interfaces of the report language can be implemented and
 * used through their base types alone. TxListeNombres is a small in-memory list with a cursor, and
 * TxListeEnveloppe forwards each call to another list; a value holding the wrapper must behave as
 * if it held the list. The layout test builds a model by hand, prints two blocks with a text
 * callback, then reads back the calls, the texts and the rendered page.
 */
#include "report/language/Types.h"

#include "tests/report/language/MiseEnPageNotee.h"

#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::report::test::TxMesureFixe;
using zov::report::test::TxMiseEnPageNotee;

namespace {

// A list of one field over a few numbers; it also gives bytes.
class TxListeNombres : public IxListe, public IxListeOctets {
public:
    explicit TxListeNombres(QVector<double> v) : FValeurs(std::move(v)) {}
    QString Table() override { return QStringLiteral("NOMBRES"); }
    QStringList Champs() override { return {QStringLiteral("N")}; }
    int32_t Nombre() override { return int32_t(FValeurs.size()); }
    // The cursor FPos runs from -1, before the first row, to FValeurs.size(), after the last. Both
    // ends count as Fin, which makes this the single test for "no current row" that guards the
    // reads below.
    bool Fin() override { return FPos < 0 || FPos >= FValeurs.size(); }
    bool Debut() override { return Fin(); }
    // An empty list has no row 0, so the cursor stays at -1. Dernier reaches the same value by
    // itself, as 0 - 1.
    void Premier() override { FPos = FValeurs.isEmpty() ? -1 : 0; }
    void Dernier() override { FPos = int32_t(FValeurs.size()) - 1; }
    // The step stops at size(), so more calls past the end do not move the cursor further and one
    // Precedent is enough to return to the last row.
    void Suivant() override { FPos = std::min<int32_t>(FPos + 1, int32_t(FValeurs.size())); }
    // Stops at -1 for the same reason at the other end: one Suivant then lands on row 0.
    void Precedent() override { FPos = std::max(FPos - 1, -1); }
    // Key searches do nothing here and leave the cursor where it was.
    void Lit(const TxValeurs&) override {}
    void LitSupEgal(const TxValeurs&) override {}
    TxValeur Valeur(const QString&) override
    {
        // The field name is not looked at, as there is one field. Off the rows the answer is the
        // absent value, which also keeps the index within the vector.
        return Fin() ? TxValeur::Absente() : TxValeur::DeNombre(FValeurs[FPos]);
    }
    bool ChampExiste(const QString& c) override { return MemeTexteSansAccents(c, QStringLiteral("N")); }
    // The bookmark is the row index, or -1 when there is no current row.
    int32_t Signet() override { return Fin() ? -1 : FPos; }
    // A bookmark outside the rows puts the cursor after the last one. With two values, -1 and 5
    // both give FPos = 2, so going back to a bookmark taken off the rows leaves Fin true.
    void AllerAuSignet(int32_t s) override { FPos = s < 0 || s >= FValeurs.size() ? int32_t(FValeurs.size()) : s; }
    // The companion is this same object, so the pointer carries no ownership and lives only as
    // long as the list.
    IxListeOctets* EnListeOctets() override { return this; }
    QByteArray Octets(const QString&) override { return Fin() ? QByteArray() : QByteArray("\xFF\xD8", 2); }

private:
    QVector<double> FValeurs;
    // A new list stands before its first row: Premier or Suivant must be called before a value can
    // be read.
    int32_t FPos = -1;
};

// A wrapper that forwards everything, companions included.
class TxListeEnveloppe : public IxListe {
public:
    // Shares ownership of the wrapped list. The pointer must not be null, as each method follows
    // it without a test.
    explicit TxListeEnveloppe(PxListe l) : F(std::move(l)) {}
    QString Table() override { return F->Table(); }
    QStringList Champs() override { return F->Champs(); }
    int32_t Nombre() override { return F->Nombre(); }
    bool Fin() override { return F->Fin(); }
    bool Debut() override { return F->Debut(); }
    void Premier() override { F->Premier(); }
    void Dernier() override { F->Dernier(); }
    void Suivant() override { F->Suivant(); }
    void Precedent() override { F->Precedent(); }
    void Lit(const TxValeurs& c) override { F->Lit(c); }
    void LitSupEgal(const TxValeurs& c) override { F->LitSupEgal(c); }
    TxValeur Valeur(const QString& c) override { return F->Valeur(c); }
    bool ChampExiste(const QString& c) override { return F->ChampExiste(c); }
    int32_t Signet() override { return F->Signet(); }
    void AllerAuSignet(int32_t s) override { F->AllerAuSignet(s); }
    // The companions come from the wrapped list, not from the wrapper, so a caller gets the same
    // pointer as without it. F keeps that list alive while the wrapper lives. Answering null here
    // would hide the bytes the list can give.
    IxListeOctets* EnListeOctets() override { return F->EnListeOctets(); }
    IxListeSortes* EnListeSortes() override { return F->EnListeSortes(); }
    IxListeRequete* EnListeRequete() override { return F->EnListeRequete(); }

private:
    PxListe F;
};

TEST(Interfaces, UneEnveloppeRepondCommeLaListe)
{
    // Kept apart from the wrapper so the companion pointers of both can be compared below.
    auto liste = std::make_shared<TxListeNombres>(QVector<double>{1.5, 2});
    const TxValeur v = TxValeur::DeListe(std::make_shared<TxListeEnveloppe>(liste));
    EXPECT_EQ(v.EnTexte(), QStringLiteral("NOMBRES"));
    // The test has not yet called Premier, so the truth of a list does not need a cursor already
    // placed on a row.
    EXPECT_TRUE(v.EnBooleen());
    EXPECT_EQ(v.Liste->EnListeOctets(), liste->EnListeOctets());
    // TxListeNombres does not redefine this companion, and the null it inherits must come through
    // the wrapper unchanged.
    EXPECT_EQ(v.Liste->EnListeSortes(), nullptr);

    // Walked the way the interpreter walks a list.
    QStringList vus;
    for (v.Liste->Premier(); !v.Liste->Fin(); v.Liste->Suivant())
        vus << v.Liste->Valeur(QStringLiteral("n")).EnTexte();
    EXPECT_EQ(vus, QStringList({QStringLiteral("1,5"), QStringLiteral("2")}));
    // The loop ends with the cursor at 2, after the last row. Reading there gives the absent value
    // and no bytes, not the last row again.
    EXPECT_TRUE(v.Liste->Valeur(QStringLiteral("n")).EstAbsente());
    EXPECT_TRUE(v.Liste->EnListeOctets()->Octets(QStringLiteral("n")).isEmpty());
    // One step back from 2 gives 1, the index of the last of the two rows.
    v.Liste->Precedent();
    EXPECT_EQ(v.Liste->Signet(), 1);
}

TEST(Interfaces, LaMiseEnPageDemandeLeTexteDesZones)
{
    TxModele m;
    for (const char* nom : {"Entete", "Pied"}) {
        auto b = std::make_unique<TxBloc>();
        b->Nom = QString::fromLatin1(nom);
        b->Hauteur = 10;
        auto z = std::make_unique<TxZone>();
        // The zone has both a fixed text and a field. As its kind is szChamp, "fixe" must not
        // appear on the page; the text has to come from the callback.
        z->Texte = QStringLiteral("fixe");
        z->Champ = QStringLiteral("N");
        z->Sorte = szChamp;
        b->Zones.push_back(std::move(z));
        m.Blocs.push_back(std::move(b));
    }
    auto mesure = std::make_shared<TxMesureFixe>();
    PxMiseEnPage page = std::make_shared<TxMiseEnPageNotee>(m, mesure);
    int n = 0;
    // The counter numbers the calls, so "N1" and "N2" prove both the order and that each zone is
    // asked for once. It is captured by reference, so n must outlive the printing.
    const TxEvaluationZone eval = [&](const TxZone& z) { return z.Champ + QString::number(++n); };
    // Neither name is spelled as in the model: the accent differs in one and the case in the
    // other, and both blocks must still be found.
    page->ImprimerPaire(QStringLiteral("entête"), QStringLiteral("PIED"), eval);
    page->Terminer();
    EXPECT_EQ(static_cast<TxMiseEnPageNotee&>(*page).Appels,
              QStringList({QStringLiteral("ImprimerPaires entête...PIED"), QStringLiteral("Terminer")}));
    EXPECT_EQ(static_cast<TxMiseEnPageNotee&>(*page).Textes, QStringList({QStringLiteral("N1"), QStringLiteral("N2")}));
    const TxDocumentRendu* d = page->Document();
    // These two checks stop the test before Pages[0] and Primitives[1] are read, which would be
    // out of range on a page left empty.
    ASSERT_EQ(d->NbPages(), 1);
    ASSERT_EQ(d->Pages[0]->Primitives.size(), 2);
    EXPECT_EQ(d->Pages[0]->Primitives[1].Texte, QStringLiteral("N2"));
    EXPECT_DOUBLE_EQ(d->Pages[0]->Primitives[1].Largeur, 4);
    // The journal the layout wrote names the block under a point.
    EXPECT_EQ(d->Journal().Evenements(EvenementSous(d, 1, 50, 20)).Bloc, QStringLiteral("Pied"));
    // A block name the model does not hold is refused with the name quoted, even with an empty
    // callback.
    EXPECT_EQ(zov::test::Refus<ExReport>([&] { page->Imprimer(QStringLiteral("Corps"), {}); }),
              QStringLiteral("Bloc inconnu : \"Corps\""));
}

} // namespace
