/*
 * Checks the in-memory report model on its own, without reading or printing a report: the default
 * values of a new page and zone, the search for a block by name, the rule for an image taken from
 * a field, and the set of block attributes.
 */
#include "report/language/ModeleEdition.h"

#include <gtest/gtest.h>

using namespace zov::report;

namespace {

// The returned pointer stays good when more blocks are added: the vector holds unique_ptr, so
// growing it moves the pointers and not the blocks. The model keeps ownership.
TxBloc* AjouterBloc(TxModele& m, const QString& nom)
{
    m.Blocs.push_back(std::make_unique<TxBloc>());
    m.Blocs.back()->Nom = nom;
    return m.Blocs.back().get();
}

TEST(ModeleEdition, DefautsDUnModeleNeuf)
{
    const TxModele m;
    EXPECT_DOUBLE_EQ(m.LargeurUtile(), 190);
    EXPECT_DOUBLE_EQ(m.HauteurUtile(), 277);
    const TxZone z;
    EXPECT_EQ(z.Style.Police, QStringLiteral("Arial"));
    EXPECT_EQ(z.Style.Fond, SansCouleur);
    EXPECT_DOUBLE_EQ(z.Epaisseur, 0.3);
}

TEST(ModeleEdition, BlocParNomSansCasseNiAccents)
{
    TxModele m;
    // The addresses are kept so the search can be checked by identity; the names alone would not
    // tell which of two alike blocks was found.
    TxBloc* corps = AjouterBloc(m, QStringLiteral("Corps"));
    TxBloc* entete = AjouterBloc(m, QStringLiteral("entete"));
    AjouterBloc(m, QStringLiteral("Entête"));
    EXPECT_EQ(m.Bloc(QStringLiteral("CORPS")), corps);
    // Two names that differ only by accents: the first one wins.
    EXPECT_EQ(m.Bloc(QStringLiteral("Entête")), entete);
    // An unknown name gives a null pointer here, not an exception, so callers must test it.
    EXPECT_EQ(m.Bloc(QStringLiteral("Pied")), nullptr);
}

TEST(ModeleEdition, ImageDeChamp)
{
    TxZone z;
    z.Sorte = szImage;
    z.Champ = QStringLiteral("LOGO");
    EXPECT_TRUE(z.ImageDeChamp());
    z.Fichier = QStringLiteral("logo.png");
    EXPECT_FALSE(z.ImageDeChamp()); // a file and a field: the file
    z.Fichier.clear();
    // The field is still set and the file is cleared, so only the kind makes the answer false.
    z.Sorte = szChamp;
    EXPECT_FALSE(z.ImageDeChamp());
}

TEST(ModeleEdition, EnsembleDAttributs)
{
    TxAttributsBloc a{abSautAvant, abVide};
    EXPECT_TRUE(a.Contient(abSautAvant));
    EXPECT_FALSE(a.Contient(abSautApres));
    // Each flag is removed by itself; the set counts as empty only once both are gone.
    a.Retirer(abSautAvant);
    a.Retirer(abVide);
    EXPECT_TRUE(a.EstVide());
}

} // namespace
