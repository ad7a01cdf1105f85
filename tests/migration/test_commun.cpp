#include "migration/Commun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zov;

namespace {

TEST(RapportReprise, TitreBloquerAvertir)
{
    TxRapport r;
    r.Titre(QStringLiteral("X"));
    EXPECT_EQ(r.Resume(), QStringList({QString(), QStringLiteral("X")}));
    EXPECT_EQ(r.Journal(), QStringList({QString(), QStringLiteral("X")}));

    TxRapport b;
    b.Bloquer(QStringLiteral("Y"));
    b.Avertir(QStringLiteral("Z"));
    b.Noter(QStringLiteral("  %s lignes de %s"), {QStringLiteral("1 500"), QStringLiteral("Client")});
    EXPECT_EQ(b.NbBloquants(), 1);
    EXPECT_EQ(b.NbAvertissements(), 1);
    EXPECT_EQ(b.Resume(), QStringList({QStringLiteral("  BLOQUANT  Y")}));
    EXPECT_EQ(b.Journal(), QStringList({QStringLiteral("  BLOQUANT  Y"), QStringLiteral("  A REGARDER  Z"), QStringLiteral("  1 500 lignes de Client")}));
}

TEST(RapportReprise, AvancerRetientLesAppelsTropProches)
{
    uint32_t tic = 0xFFFFFFF0u; // the counter wraps between the calls
    for (bool forcer : {false, true}) {
        TxRapport r;
        QStringList appels;
        r.Horloge = [&] { return tic; };
        r.Avancer(QStringLiteral("rien")); // no procedure yet: nothing, no failure
        r.Progression = [&](const QString& e, const QString& d) { appels << e + u'|' + d; };
        r.Etape(QStringLiteral("Clients")); // forced
        tic += 100;
        r.Avancer(QStringLiteral("50 clients"), forcer);
        EXPECT_EQ(appels.size(), forcer ? 2 : 1) << forcer;
        EXPECT_EQ(appels.first(), QStringLiteral("Clients|"));
        tic += 150; // 250 ms after the first call, 150 after the forced one
        r.Avancer(QStringLiteral("100 clients"));
        EXPECT_EQ(appels.size(), 2);
        EXPECT_EQ(appels.last(), forcer ? QStringLiteral("Clients|50 clients") : QStringLiteral("Clients|100 clients"));
        EXPECT_TRUE(r.Journal().first().endsWith(QStringLiteral("  Clients")));
        EXPECT_EQ(r.Journal().first().size(), 8 + 2 + 7); // "hh:mm:ss", two blanks, the step
    }
}

TEST(RapportReprise, EnregistrerEnUtf8AvecBomEtCrLf)
{
    QTemporaryDir d;
    const QString fichier = d.path() + QStringLiteral("/a/b/rapport.txt");
    TxRapport r;
    r.Dire(QStringLiteral("Reprise terminée"));
    r.Noter(QStringLiteral("é"));
    r.Enregistrer(fichier);
    r.Enregistrer(fichier); // replaced, not appended
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBFReprise termin\xC3\xA9" "e\r\n\xC3\xA9\r\n"));
}

TEST(RapportReprise, EnregistrerRefuseUnCheminImpossible)
{
    QTemporaryDir d;
    QFile bloc(d.path() + QStringLiteral("/fichier"));
    ASSERT_TRUE(bloc.open(QIODevice::WriteOnly));
    bloc.close();
    TxRapport r;
    EXPECT_THROW(r.Enregistrer(d.path() + QStringLiteral("/fichier/rapport.txt")), EMigration);
}

TEST(CompteursReprise, OrdreDePremierUsageEtCasse)
{
    TxCompteursNommes c;
    c.Ajouter(QStringLiteral("b"), 2);
    c.Ajouter(QStringLiteral("a"), 1);
    c.Ajouter(QStringLiteral("b"), 3);
    EXPECT_EQ(c.Cles(), QStringList({QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(c.Valeur(QStringLiteral("b")), 5);
    EXPECT_EQ(c.Valeur(QStringLiteral("c")), 0);
    EXPECT_EQ(c.Valeur(QStringLiteral("B")), 0);
}

TEST(RoutinesReprise, Nombres)
{
    const struct {
        int64_t n;
        const char* attendu;
    } entiers[] = {{0, "0"}, {999, "999"}, {1234567, "1 234 567"}, {-1500, "-1 500"}, {INT64_MIN, "-9 223 372 036 854 775 808"}};
    for (const auto& c : entiers)
        EXPECT_EQ(xFormaterEntier(c.n), QString::fromLatin1(c.attendu)) << c.n;

    EXPECT_EQ(xFormaterMontant(Monnaie::DepuisUnites(12345000)), QStringLiteral("1 234,50"));
    EXPECT_EQ(xFormaterMontant(Monnaie::DepuisUnites(-12345678)), QStringLiteral("-1 234,57"));
    EXPECT_EQ(xFormaterMontant(Monnaie()), QStringLiteral("0,00"));

    const struct {
        double x;
        int64_t centimes;
    } arrondis[] = {{2.345, 235}, {-2.345, -235}, {2.3449999999, 235}, {1.005, 101}, {2.344, 234}, {0, 0}};
    for (const auto& c : arrondis)
        EXPECT_EQ(xArrondirCentime(c.x), Monnaie::DepuisUnites(c.centimes * 100)) << c.x;
}

TEST(RoutinesReprise, Textes)
{
    EXPECT_EQ(xCleAlphanum(QStringLiteral("ab-12 é")), QStringLiteral("AB12"));
    EXPECT_EQ(xTexteMultiligne(QStringLiteral("a\rb\nc")), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(xTexteMultiligne(QStringLiteral("a\r\nb\n\n")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(xTexteMultiligne(QStringLiteral("  x  ")), QStringLiteral("x"));
    bool coupe = false;
    EXPECT_EQ(xTronquer(QStringLiteral("abcdef"), 3, &coupe), QStringLiteral("abc"));
    EXPECT_TRUE(coupe);
    EXPECT_EQ(xTronquer(QStringLiteral("abc"), 3, &coupe), QStringLiteral("abc"));
    EXPECT_FALSE(coupe);
    EXPECT_EQ(xFormat(QStringLiteral("%s a %d%% de %s"), {QStringLiteral("x"), QStringLiteral("5")}), QStringLiteral("x a 5% de "));
}

// The count picks the form, the argument writes it; past 32 bits it stays plural.
TEST(RoutinesReprise, AccorderAuNombre)
{
    const struct {
        int64_t n;
        const char* attendu;
    } cas[] = {{0, "0 pièce choisie"},
               {1, "1 pièce choisie"},
               {2, "2 pièces choisies"},
               {1234567, "1 234 567 pièces choisies"},
               {int64_t(1) << 32, "4 294 967 296 pièces choisies"},
               {-1, "-1 pièce choisie"},
               {-2, "-2 pièces choisies"}};
    for (const auto& c : cas)
        EXPECT_EQ(xAccorder(c.n, QStringLiteral("%s pièce choisie"), QStringLiteral("%s pièces choisies"), {xFormaterEntier(c.n)}),
                  QString::fromUtf8(c.attendu))
            << c.n;
}

} // namespace
