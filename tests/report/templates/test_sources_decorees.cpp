// Source wrappers and the functions a template expects.
#include "report/templates/SourcesDecorees.h"
#include "tests/report/templates/EssaiImpression.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::ModeleEssai;

namespace {

// A source with none of the optional companions, counting its current-list
// requests.
class TxSourceNue : public IxSource {
public:
    // Tells whether a wrapper answered by itself (0) or passed the request on (1).
    int ListesDemandees = 0;
    // Holds the SQL that really got through a wrapper.
    QStringList Executions;
    PxListe OuvrirTable(const QString&, const QString&) override { return nullptr; }
    PxListe OuvrirRequete(const QString&) override { return nullptr; }
    PxListe OuvrirLiee(const QString&, const PxListe&) override { return nullptr; }
    PxListe ListeCourante(const QString&) override
    {
        ++ListesDemandees;
        return nullptr;
    }
    // Upper case is a visible trace: "nom" coming back as "NOM" proves that the wrapper asked this
    // source.
    QString NomEnClair(const QString&, const QString& champ) override { return champ.toUpper(); }
    PxListe Racine(const QString&) override { return nullptr; }
    QStringList Racines() override { return {}; }
    void Executer(const QString& sql) override { Executions << sql; }
    QString FormatParDefaut(const QString&) override { return {}; }
};

} // namespace

TEST(SourcesDecorees, CompagnonsCommeLaSourceEnveloppee)
{
    TxSourceMemoire memoire;
    const PxSource pleine = memoire.Source();
    TxSourceDecoree d(pleine);
    // Companions are compared by address: the plain wrapper hands out those of the wrapped source,
    // not copies or wrappers of them.
    EXPECT_EQ(d.EnDictionnaire(), pleine->EnDictionnaire());
    EXPECT_EQ(d.EnRequeteParametree(), pleine->EnRequeteParametree());
    EXPECT_EQ(d.EnTableFiltree(), pleine->EnTableFiltree());
    EXPECT_EQ(d.EnBases(), pleine->EnBases());
    EXPECT_EQ(d.EnListeCourante(), pleine->EnListeCourante());
    EXPECT_EQ(d.EnListeCouranteFiltree(), pleine->EnListeCouranteFiltree());

    // A null companion tells the caller that the feature is absent, so a wrapper around this bare
    // source must answer null and not an object with nothing behind it.
    auto nue = std::make_shared<TxSourceNue>();
    TxSourceSansExecute sans(nue);
    EXPECT_EQ(sans.EnBases(), nullptr);
    EXPECT_EQ(sans.EnDictionnaire(), nullptr);
    EXPECT_EQ(sans.NomEnClair(QStringLiteral("T"), QStringLiteral("nom")), QStringLiteral("NOM"));
    // The refusal is an exception, and the empty list on the next line shows that it comes before
    // the SQL reaches the wrapped source.
    EXPECT_THROW(sans.Executer(QStringLiteral("DELETE FROM X_T")), ExExecuteNonExecute);
    EXPECT_TRUE(nue->Executions.isEmpty());

    // Other databases come back protected; a path that opens nothing stays none.
    TxSourceMemoire autre;
    memoire.DeclarerBase(QStringLiteral("/bases/autre.fdb"), autre.Source());
    TxSourceSansExecute protegee(pleine);
    ASSERT_NE(protegee.EnBases(), nullptr);
    // The protecting wrapper needs its own object here. With the wrapped source's pointer, a
    // script could open another database by path and run SQL there.
    EXPECT_NE(protegee.EnBases(), pleine->EnBases());
    const PxSource ouverte = protegee.EnBases()->SourceDe(QStringLiteral("/bases/autre.fdb"));
    ASSERT_TRUE(dynamic_cast<TxSourceSansExecute*>(ouverte.get()));
    EXPECT_THROW(ouverte->Executer(QStringLiteral("UPDATE X_T SET A = 1")), ExExecuteNonExecute);
    // Stands for a path that opens nothing. The null must come back as it is, since callers test
    // it and a wrapper has nothing to wrap.
    struct TxBasesVides : IxSourceBases {
        PxSource SourceDe(const QString&) override { return nullptr; }
    } vides;
    EXPECT_EQ(TxBasesSansExecute(&vides).SourceDe(QStringLiteral("/bases/absente.fdb")), nullptr);

    EXPECT_EQ(zov::test::Refus<ExReport>([] { TxSourceDecoree(nullptr); }).toStdString(),
              "Aucune source de données à décorer");
}

TEST(SourcesDecorees, ListeCouranteDonnee)
{
    auto nue = std::make_shared<TxSourceNue>();
    TxSourceMemoire memoire;
    memoire.CreerTable(QStringLiteral("T"), {"A"});
    const PxListe liste = memoire.OuvrirTable(QStringLiteral("T"), {});
    TxSourceAvecListeCourante avec(nue, liste);
    // The given list answers for any index name, without asking the wrapped source.
    EXPECT_EQ(avec.ListeCourante(QString()), liste);
    EXPECT_EQ(avec.ListeCourante(QStringLiteral("PAR_NOM")), liste);
    EXPECT_EQ(nue->ListesDemandees, 0);

    TxSourceAvecListeCourante filtree(memoire.Source(), liste);
    // The filtered companion belongs to the wrapped source's own list, not to the given one, so it
    // is hidden as soon as a list is given.
    EXPECT_EQ(filtree.EnListeCouranteFiltree(), nullptr);
    // With a null list the wrapper becomes transparent: the companion shows again and, below, the
    // request reaches the wrapped source.
    TxSourceAvecListeCourante sansListe(memoire.Source(), nullptr);
    EXPECT_NE(sansListe.EnListeCouranteFiltree(), nullptr);
    TxSourceAvecListeCourante renvoi(nue, nullptr);
    renvoi.ListeCourante(QStringLiteral("X"));
    EXPECT_EQ(nue->ListesDemandees, 1);
}

TEST(SourcesDecorees, FonctionsAttendues)
{
    // TotalTTC is called four times in two spellings and must be listed once, as first written.
    // Taux(2) in the formula is an element of a Global array, so it is no function. Remises is
    // declared by a plain Var of the script, which does not cover the formula's Remises(1): it
    // stays in the list. The order is that of first use.
    auto m = LireModeleTexte(QStringLiteral("bloc B\n  formule 0 0 10 5\nTotalTTC() + Taux(2) + Remises(1)\n  fin\nfin\n"
                                            "script\nGlobal Var Taux : Nombre(1..3)\nVar Remises : Nombre(1..2)\n"
                                            "x = TotalTTC() + totalttc() + TotalTTC(1) + Lettres(2)\nfin\n"));
    const QStringList attendues = FonctionsAttendues(m.get());
    EXPECT_EQ(attendues, QStringList({"TotalTTC", "Remises"}));
    EXPECT_EQ(zov::test::Refus<ExReport>([] { FonctionsAttendues(nullptr); }).toStdString(),
              "Aucun modèle : les fonctions attendues ne peuvent pas être relevées");
}

TEST(SourcesDecorees, ApercuDeConception)
{
    TxSourceMemoire source;
    QStringList journal;
    auto modele = ModeleEssai(QStringLiteral("Execute \"DELETE FROM X_ESSAI\"\nx = Remise()\nImprimer B"));
    TxContexteEdition c = ContexteEdition(source.Source(), nullptr, {}, {}, {});
    // The journal is a local that the run writes into through this pointer, so it is declared
    // before the run and outlives it.
    c.Journal = &journal;
    auto impression = TxImpression::Depuis(modele.get(), c);
    // Remise is not defined by the script. Handing over the expected names lets the script get
    // past that call and reach Imprimer B, which the single page confirms.
    impression->AvecFonctionsAZero(FonctionsAttendues(modele.get()));
    impression->SansExecute = true;
    const auto doc = impression->Imprimer(rdApercu);
    EXPECT_EQ(doc->NbPages(), 1);
    // Execute is skipped here rather than refused by an exception: nothing reaches the source, the
    // script goes on and the journal keeps the SQL.
    EXPECT_TRUE(source.Executions().isEmpty());
    EXPECT_TRUE(journal.contains(QStringLiteral("Execute non exécuté en conception : DELETE FROM X_ESSAI")))
        << journal.join('\n').toStdString();
}
