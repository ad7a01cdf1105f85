// The count sheet of a stock-taking written by the list export, then read
// back by the spreadsheet reader, proposes the mapping the count import needs.
#include "core/FichierTableau.h"
#include "data/catalogue/ComptageInventaire.h"
#include "data/lists/Export.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zov;

namespace {

// Both lines are built from one variable, so the second keeps what is not set again: the same Id,
// label, shown stock of 3 and Pamp of 2.5. The semicolon and the quotes in the first line's texts
// are characters a CSV file has to protect.
TxInventaire InventaireCompte()
{
    TxInventaire i;
    TxLigneInventaire l;
    l.Id = 1;
    l.CodeArticle = QStringLiteral("FILTRE; A");
    l.LibelleArticle = QStringLiteral("Filtre \"sport\"");
    l.StockAffiche = 3;
    l.Pamp = 2.5;
    i.Lignes.push_back(l);
    l.CodeArticle = QStringLiteral("LOT7");
    l.IdLot = 9;
    l.NumeroLot = QStringLiteral("L-1");
    l.Compte = true;
    l.Constate = 1.5;
    i.Lignes.push_back(l);
    return i;
}

// The export takes its own column type, so title, type and width are carried over in order; the
// column indexes checked after reading back depend on that order.
QVector<TxColonneExport> Colonnes(const TxTableauComptage& t)
{
    QVector<TxColonneExport> r;
    for (const TxColonneComptage& c : t.Colonnes)
        r.push_back(TxExportListe::ColonneExport(c.Titre, c.TypeColonne, c.Largeur));
    return r;
}

TEST(FeuilleComptage, EcriteEtRelue)
{
    QTemporaryDir dossier;
    const TxTableauComptage t = InventaireCompte().TableauComptage();
    for (const auto& [nom, format] : {std::pair{"comptage.csv", feCsv}, std::pair{"comptage.xlsx", feXlsx}}) {
        const QString fichier = dossier.filePath(QString::fromLatin1(nom));
        // The result counts the stock lines alone: 2 here, against the 3 rows read back below with
        // the header.
        EXPECT_EQ(TxExportListe::EcrireTableau(fichier, format, Colonnes(t), t.Lignes, QStringLiteral("Inventaire")), 2);
        const TxTableauFichier lu = LireFichierTableau(fichier);
        const TxCorrespondanceComptage c = TxInventaires::CorrespondanceProposee(lu);
        EXPECT_EQ(c.ColReference, 0) << nom;
        EXPECT_EQ(c.ColQuantite, 11) << nom;
        EXPECT_EQ(c.ColLot, 2) << nom;
        EXPECT_EQ(c.ColSerie, 3) << nom;
        EXPECT_EQ(c.ColGamme, 4) << nom;
        EXPECT_TRUE(c.PremiereLigneEnTete) << nom;
        ASSERT_EQ(lu.NbLignes(), 3) << nom;
        EXPECT_EQ(lu.Cellule(1, 0), QStringLiteral("FILTRE; A")) << nom;
        // Compte was not set on this line, so its quantity cell must come back empty and not as a
        // zero count.
        EXPECT_EQ(lu.Cellule(1, 11), QString()) << nom;
        EXPECT_EQ(lu.Cellule(2, 2), QStringLiteral("L-1")) << nom;
        // Compared as a number, so that the check does not depend on how either format writes the
        // decimal.
        double compte = 0;
        EXPECT_TRUE(EssayerNombre(lu.Cellule(2, 11), compte)) << nom;
        EXPECT_DOUBLE_EQ(compte, 1.5) << nom;
    }

    const QString brut = dossier.filePath(QStringLiteral("brut.csv"));
    QFile f(brut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file without titles: its first row is already data, so reference and quantity must be
    // recognised from the values alone.
    f.write("ABC12;3\r\n");
    f.close();
    const TxCorrespondanceComptage c = TxInventaires::CorrespondanceProposee(LireFichierTableau(brut));
    EXPECT_EQ(c.ColReference, 0);
    EXPECT_EQ(c.ColQuantite, 1);
    EXPECT_FALSE(c.PremiereLigneEnTete);
}

} // namespace
