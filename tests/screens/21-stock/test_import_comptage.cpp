// The count file's mapping dialog: the drop-down labels and the preview's
// scrolling as tables, then the dialog itself over files of a few shapes.
#include "screens/21-stock/ImportComptage.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

#include <QDialog>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace zov;
using namespace zov::test;

namespace {

// Checks how a delimited count file is read, labelled, previewed and mapped to the reference,
// quantity and batch columns. The table tests call the label and scroll functions directly; the
// fixture tests write a file, read it back and run the real dialog. Nobody answers that dialog:
// the SurMontrerModal hook receives it, inspects and edits its controls by object name, then
// returns the modal result. The mapping passed in is both the proposal and the output, so the
// tests read it again after the call.
class ImportComptage : public ::testing::Test {
protected:
    QTemporaryDir FDossier;
    TxEtatUi FEtat;
    void SetUp() override { ForcerPixelsParPouce(96); }
    void TearDown() override { SurMontrerModal = nullptr; }
    // nbLignes rows of nbCol columns, the first one given.
    TxTableauFichier Fichier(int nbCol, int nbLignes, const QString& premiere = QString())
    {
        QStringList lignes;
        for (int j = 0; j < nbLignes; ++j) {
            QStringList c;
            // Each cell names its row and column: row 2, column 1 holds "v2_1".
            for (int i = 0; i < nbCol; ++i)
                c << QStringLiteral("v%1_%2").arg(j).arg(i);
            lignes << c.join(u';');
        }
        if (!premiere.isEmpty())
            lignes[0] = premiere;
        const QString chemin = FDossier.filePath(QStringLiteral("compte.csv"));
        QFile f(chemin);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(lignes.join(u'\n').toUtf8());
        // Closed before it is read back, since QFile may still hold buffered bytes.
        f.close();
        return LireFichierTableau(chemin);
    }
};

TEST(ColonnesDuFichier, Libelles)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("t.csv"));
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    // One header cell per labelling rule: too long, empty, padded with spaces, and exactly at the
    // limit.
    f.write((QString(40, u'x') + QStringLiteral(";;  Référence  ;") + QString(28, u'y') + QStringLiteral("\n1;2;3;4\n")).toUtf8());
    f.close();
    const TxTableauFichier t = LireFichierTableau(chemin);
    // The limit is 28 characters: 40 x become 27 plus the ellipsis, while 28 y stay whole. An
    // empty header leaves the letter alone, and surrounding spaces are trimmed.
    const QString cas[] = {QStringLiteral("A : ") + QString(27, u'x') + QChar(0x2026), QStringLiteral("B"),
                           QStringLiteral("C : Référence"), QStringLiteral("D : ") + QString(28, u'y')};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(LibelleColonneFichier(t, c), cas[c]) << c;
}

TEST(ColonnesDuFichier, Defilement)
{
    struct Cas {
        int colonne, position, attendu;
    };
    // Width 100, margin 4, 940 visible.
    const Cas cas[] = {{0, 0, 0}, {8, 0, 0}, {9, 0, 164}, {11, 0, 364}, {2, 300, 104}, {0, 300, 0}, {5, 300, 300},
                       {-1, 120, 120}};
    for (const Cas& c : cas)
        EXPECT_EQ(DefilementPourColonne(c.colonne, c.position, 940, 100, 4), c.attendu) << c.colonne << "/" << c.position;
}

TEST_F(ImportComptage, LApercuSuitLesColonnes)
{
    struct Cas {
        int nbCol, nbLignes, largeur, lignesVues;
    };
    // Twelve columns need 4 + 12 × 100 + 4 = 1208 pixels; three need only 308, so the preview
    // fills the 940 visible. Ten rows show as 8, three as 3.
    const Cas cas[] = {{12, 3, 1208, 3}, {3, 10, 940, 8}};
    for (const Cas& c : cas) {
        const TxTableauFichier t = Fichier(c.nbCol, c.nbLignes);
        TxCorrespondanceComptage corr;
        corr.ColReference = 0;
        corr.ColQuantite = 1;
        int vues = 0;
        SurMontrerModal = [&](QDialog* d) {
            ++vues;
            auto* apercu = d->findChild<TxApercuTableau*>(QStringLiteral("Apercu"));
            auto* cadre = d->findChild<QScrollArea*>(QStringLiteral("Cadre"));
            EXPECT_EQ(apercu->width(), c.largeur);
            EXPECT_EQ(apercu->NbLignes(), c.lignesVues);
            // One entry per mapping field, -1 where no column is chosen.
            EXPECT_EQ(apercu->Choisies(), (QVector<int>{0, 1, -1, -1, -1}));
            EXPECT_TRUE(d->findChild<TZov_Etiquette*>(QStringLiteral("Phrase"))
                            ->Texte()
                            .startsWith(QStringLiteral("compte.csv : %1 lignes, %2 colonnes.").arg(c.nbLignes).arg(c.nbCol)));
            auto* qte = d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Quantite"));
            EXPECT_EQ(qte->NbElements(), c.nbCol);
            // Choosing the last column by its code must scroll the preview too; the position is
            // read straight afterwards.
            qte->ChoisirCode(QString::number(c.nbCol - 1));
            const int pos = cadre->horizontalScrollBar()->value();
            const int gauche = 4 + (c.nbCol - 1) * 100;
            EXPECT_GE(gauche, pos) << "the chosen column in view";
            EXPECT_LE(gauche + 100, pos + 940);
            // Up to nine columns end by 904 and never scroll, so only the 12-column case may move.
            EXPECT_EQ(pos > 0, c.nbCol > 9);
            d->findChild<TZov_Case*>(QStringLiteral("AZero"))->SetCoche(true);
            return int(mrOk);
        };
        ASSERT_TRUE(xChoisirCorrespondance(t, corr, FDossier.filePath(QStringLiteral("compte.csv"))));
        // A single showing means the choice was accepted at once.
        EXPECT_EQ(vues, 1);
        EXPECT_EQ(corr.ColReference, 0);
        EXPECT_EQ(corr.ColQuantite, c.nbCol - 1);
        EXPECT_EQ(corr.ColLot, -1);
        EXPECT_TRUE(corr.AbsentsAZero);
    }
}

TEST_F(ImportComptage, LesRefusEtLEchappement)
{
    const TxTableauFichier t = Fichier(4, 3);
    TxCorrespondanceComptage corr;
    corr.ColReference = 1;
    corr.ColQuantite = 2;
    corr.ColLot = 3;
    QStringList refus;
    int vues = 0;
    SurMontrerModal = [&](QDialog* d) {
        auto* ref = d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Reference"));
        auto* qte = d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Quantite"));
        // The message is read on the second showing, because it is set only after the first answer
        // has been refused.
        if (vues > 0)
            refus << qte->Message();
        if (++vues == 1) {
            EXPECT_EQ(ref->Valeur(), QStringLiteral("1"));
            EXPECT_EQ(d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Lot"))->Valeur(), QStringLiteral("3"));
            // Column 1 is already the reference, so accepting now gives both fields the same
            // column.
            qte->ChoisirCode(QStringLiteral("1"));
            return int(mrOk);
        }
        return int(mrCancel); // Escape
    };
    EXPECT_FALSE(xChoisirCorrespondance(t, corr, QStringLiteral("/x/compte.csv")));
    EXPECT_EQ(vues, 2) << "the dialog stays on a refusal";
    ASSERT_EQ(refus.size(), 1);
    EXPECT_EQ(refus[0], QStringLiteral("La référence et la quantité ne peuvent pas être la même colonne"));
    EXPECT_EQ(corr.ColQuantite, 2) << "the proposal unchanged";
    EXPECT_EQ(corr.ColLot, 3);
}

} // namespace
