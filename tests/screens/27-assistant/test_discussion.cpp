// The chat control: the Markdown subset as blocks and runs, the tables'
// widths and alignment, the bubbles' sizes, scrolling and the copy texts.
#include "screens/27-assistant/Discussion.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

QString Genres(const QVector<TxBloc>& blocs)
{
    QString r;
    for (const TxBloc& b : blocs)
        r += QChar(u"PULTE"[b.Genre]);
    return r;
}

QString Runs(const QVector<TxMorceau>& m)
{
    QStringList r;
    for (const TxMorceau& x : m)
        r << (x.Gras ? QStringLiteral("[") + x.Texte + QStringLiteral("]") : x.Texte);
    return r.join(u'/');
}

TEST(Discussion, BlocsEtMorceauxDUneLigne)
{
    struct Cas {
        QString Texte, Genres, Marque, Morceaux;
    };
    const Cas cas[] = {
        {u"un **gras** ici"_qs, u"P"_qs, {}, u"un /[gras]/ ici"_qs},
        {u"avant **reste"_qs, u"P"_qs, {}, u"avant /[reste]"_qs},
        {u"le `code` net"_qs, u"P"_qs, {}, u"le code net"_qs},
        {u"- item"_qs, u"U"_qs, u"•"_qs, u"item"_qs},
        {u"* item"_qs, u"U"_qs, u"•"_qs, u"item"_qs},
        {u"• item"_qs, u"U"_qs, u"•"_qs, u"item"_qs},
        {u"12) douze"_qs, u"U"_qs, u"12)"_qs, u"douze"_qs},
        {u"3. trois"_qs, u"U"_qs, u"3."_qs, u"trois"_qs},
        {u"123. cent"_qs, u"P"_qs, {}, u"123. cent"_qs},
        {u"2.5 litres"_qs, u"P"_qs, {}, u"2.5 litres"_qs},
        {u"-moins"_qs, u"P"_qs, {}, u"-moins"_qs},
        {u"## Titre ##"_qs, u"T"_qs, {}, u"Titre ##"_qs},
        {u"fin #"_qs, u"P"_qs, {}, u"fin #"_qs},
        {u"\n\nA\n\n\nB"_qs, u"PEP"_qs, {}, u"A"_qs},
        {u"A\r\nB\rC"_qs, u"PPP"_qs, {}, u"A"_qs},
    };
    for (const Cas& c : cas) {
        const QVector<TxBloc> b = xBlocs(c.Texte);
        ASSERT_EQ(Genres(b), c.Genres) << c.Texte.toStdString();
        EXPECT_EQ(b[0].Marque, c.Marque) << c.Texte.toStdString();
        EXPECT_EQ(Runs(b[0].Morceaux), c.Morceaux) << c.Texte.toStdString();
    }
}

TEST(Discussion, TableauxEtNombres)
{
    const QVector<TxBloc> b = xBlocs(QStringLiteral("| Client | **Total** |\n|---|:--:|\n| Durand | 1\u00a0200,50 € |\n| a || c |\n| -- | |"));
    ASSERT_EQ(Genres(b), u"L");
    ASSERT_EQ(b[0].Lignes.size(), 4);
    EXPECT_EQ(b[0].Lignes[0], (QStringList{u"Client"_qs, u"Total"_qs}));
    EXPECT_EQ(b[0].Lignes[2], (QStringList{u"a"_qs, QString(), u"c"_qs}));
    EXPECT_EQ(b[0].Lignes[3], (QStringList{u"--"_qs, QString()})); // an empty cell: not a separator
    struct Cas {
        QString Texte;
        bool Nombre;
    };
    const Cas nombres[] = {{u"1 200,50 €"_qs, true}, {u"-3.5%"_qs, true}, {u"+12\u202f000"_qs, true},
                           {u"€"_qs, false},        {u"12 km"_qs, false}, {QString(), false}};
    for (const Cas& c : nombres)
        EXPECT_EQ(xEstNombre(c.Texte), c.Nombre) << c.Texte.toStdString();
    EXPECT_FALSE(xLigneSeparation({}));
    EXPECT_TRUE(xLigneSeparation({u" :-- "_qs, u"-"_qs}));
}

class Controle : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    TZov_Conversation* C = nullptr;
    void SetUp() override
    {
        ForcerPixelsParPouce(96);
        FFenetre = std::make_unique<TxFenetreEssai>(600, 400);
        TxVue* v = FFenetre->Montrer(new TxVue);
        C = new TZov_Conversation(v);
        C->setGeometry(0, 0, 600, 400);
        C->show();
    }
    void TearDown() override
    {
        FFenetre.reset();
        ForcerPixelsParPouce(0);
    }
    static TxBulle Bulle(bool utilisateur, const QString& texte)
    {
        TxBulle b;
        b.DeLUtilisateur = utilisateur;
        b.Texte = texte;
        return b;
    }
    void Peindre() { C->grab(); }
};

TEST_F(Controle, BullesVidesEtLargeursDesTableaux)
{
    C->Poser({Bulle(false, QString()), Bulle(true, QString())}, {});
    Peindre();
    ASSERT_EQ(C->Zones().size(), 2);
    EXPECT_EQ(C->Zones()[0].height(), 14);
    EXPECT_EQ(C->Zones()[0].width(), 20);
    EXPECT_GT(C->Zones()[1].height(), 14);
    EXPECT_LT(C->Zones()[1].height(), 40); // one line

    QString large = QStringLiteral("| Client | Ville | Montant |\n|---|---|---|\n");
    for (int i = 0; i < 3; ++i)
        large += QStringLiteral("| %1 | %2 | 12 345,00 € |\n").arg(QString(60, u'D'), QString(50, u'V'));
    C->Poser({Bulle(false, large)}, QStringLiteral("Je réfléchis…"));
    Peindre();
    ASSERT_EQ(C->Tables().size(), 1);
    const TxMiseEnTable& t = C->Tables()[0];
    int total = 0;
    for (int w : t.Largeurs) {
        EXPECT_GE(w, 36);
        total += w;
    }
    EXPECT_LE(total, 600 - 20 - 20 - 14 + 36);
    EXPECT_EQ(t.Alignements[0], (QVector<Qt::Alignment>{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight}));
    EXPECT_EQ(t.Alignements[1][2], Qt::AlignRight);
    EXPECT_EQ(t.Alignements[1][0], Qt::AlignLeft);
}

TEST_F(Controle, DefilementEtCopie)
{
    QVector<TxBulle> bulles;
    for (int i = 0; i < 30; ++i)
        bulles << Bulle(i % 2 == 0, QStringLiteral("**Message** `%1`\n| a | b |\n|--|--|\n| 1 | 2 |").arg(i));
    C->Poser(bulles, {});
    const int fin = C->HauteurTotale() - C->height();
    EXPECT_GT(fin, 0);
    EXPECT_EQ(C->Decalage(), fin);
    EXPECT_TRUE(C->Barre()->isVisible());
    QWheelEvent haut(QPointF(100, 100), C->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(C, &haut);
    EXPECT_EQ(C->Decalage(), fin - 96);
    // Scrolled up, a resize keeps the offset; at the end, it stays pinned.
    C->resize(600, 300);
    EXPECT_EQ(C->Decalage(), fin - 96);
    QWheelEvent bas(QPointF(100, 100), C->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, -2400), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(C, &bas);
    EXPECT_EQ(C->Decalage(), C->HauteurTotale() - 300);
    C->resize(600, 200);
    EXPECT_EQ(C->Decalage(), C->HauteurTotale() - 200);

    C->Poser({Bulle(true, QStringLiteral("Le **CA** ?")), Bulle(false, QStringLiteral("| a |\n|--|\n| `1` |"))}, {});
    Peindre();
    QTest::mouseClick(C, Qt::RightButton, {}, C->Zones()[1].center() - QPoint(0, C->Decalage()));
    EXPECT_TRUE(C->Menu()->actions()[0]->isVisible());
    C->Menu()->actions()[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"| a |\n|--|\n| 1 |");
    C->Menu()->close();
    QTest::mouseClick(C, Qt::RightButton, {}, QPoint(2, C->height() - 2));
    EXPECT_FALSE(C->Menu()->actions()[0]->isVisible());
    C->Menu()->actions()[1]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"> Le CA ?\r\n\r\n| a |\n|--|\n| 1 |");
    C->Menu()->close();
}

} // namespace
