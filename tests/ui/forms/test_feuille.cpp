// The document-lines sheet shown in the test window: lines in and out, the
// column layout texts, geometry and spans of special lines, the column menu,
// the deletion question, row heights of plain and formatted designations,
// painting, displayed texts and the text palette.
#include "core/Rtf.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Feuille.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Notes every event of the sheet in order; computed cells answer "F<ligne>,<col>".
struct TxProprietaireFeuille {
    // Tests compare this list whole, so an unexpected or repeated notification fails them as
    // surely as a missing one.
    QStringList Evenements;
    // The lambdas keep a pointer to this object, so it must stay at the same address for as long
    // as the sheet can raise events.
    void Brancher(TZov_Feuille* f)
    {
        // A question rather than an event: it returns a text built from its own arguments and
        // records nothing, so painting computed cells leaves Evenements untouched.
        f->OnTexteFige = [](QObject*, int l, int c) { return QStringLiteral("F%1,%2").arg(l).arg(c); };
        f->OnLignesChangees = [this](QObject*) { Evenements << QStringLiteral("lignes"); };
        f->OnModifiee = [this](QObject*) { Evenements << QStringLiteral("modifiee"); };
        f->OnColonnesChangees = [this](QObject*) { Evenements << QStringLiteral("colonnes"); };
        f->OnLigneChangee = [this](QObject*, int l) { Evenements << QStringLiteral("ligne %1").arg(l); };
        f->OnDisposition = [this](QObject*, TxActionDisposition a, const QString& nom) {
            Evenements << QStringLiteral("disposition %1 %2").arg(int(a)).arg(nom);
        };
    }
};

TxColonneFeuille Col(const QString& cle, int largeur, TxTypeColonneFeuille type = cfTexte)
{
    // The title is derived from the key, first letter kept and the rest lowered: "TAUX" gives
    // "Taux". The menu test looks entries up by these titles.
    return ColonneFeuille(cle, cle.left(1) + cle.mid(1).toLower(), largeur, type);
}

// REF, LIB, QTE, PU with the designation and reference automatic.
QVector<TxColonneFeuille> Quatre()
{
    // A width of 0 marks an automatic column, which shares the space left by the fixed ones. The
    // tests refer to these columns by index: REF 0, LIB 1, QTE 2, PU 3.
    return {Col(QStringLiteral("REF"), 0), Col(QStringLiteral("LIB"), 0, cfTexteRiche),
            Col(QStringLiteral("QTE"), 80, cfNombre), Col(QStringLiteral("PU"), 100, cfNombre)};
}

// A quote's columns: reference with search, designation, quantity, an
// optional rate and the total.
QVector<TxColonneFeuille> Devis(int largeurLib = 0)
{
    TxColonneFeuille ref = Col(QStringLiteral("REF"), 90);
    ref.Recherche = true;
    TxColonneFeuille taux = Col(QStringLiteral("TAUX"), 60, cfNombre);
    taux.Taux = true;
    taux.Optionnelle = true;
    TxColonneFeuille total = Col(QStringLiteral("TOTAL"), 90, cfFige);
    total.Total = true;
    TxColonneFeuille unite = Col(QStringLiteral("UNITE"), 50, cfListe);
    // H has a label and U has none, which lets the displayed-text test see both a translated code
    // and one shown as it is.
    unite.Elements = {{QStringLiteral("H"), QStringLiteral("Heure"), 0, {}}, {QStringLiteral("U"), {}, 0, {}}};
    // The order here, not the order of the declarations above, sets the indexes used by the tests:
    // REF 0, LIB 1, QTE 2, UNITE 3, TAUX 4, TOTAL 5.
    return {ref, Col(QStringLiteral("LIB"), largeurLib, cfTexteRiche), Col(QStringLiteral("QTE"), 60, cfNombre), unite,
            taux, total};
}

TxLigneFeuille LigneFeuille(const QStringList& cellules, TxTypeLigneFeuille type = lfNormale)
{
    // The cells need not match the number of columns; the sheet pads or cuts them when it takes
    // the line.
    TxLigneFeuille l;
    l.Cellules = cellules;
    l.TypeLigne = type;
    return l;
}

// Builds the RTF of n bullet paragraphs. The first pass turns the document's initial block into a
// list item, and each later insertBlock inherits that block format, so the paragraphs all belong
// to one list.
QString RtfPuces(int n)
{
    QTextDocument doc;
    QTextCursor cur(&doc);
    for (int i = 0; i < n; ++i) {
        if (i == 0)
            cur.createList(QTextListFormat::ListDisc);
        else
            cur.insertBlock();
        cur.insertText(QStringLiteral("Point numéro %1").arg(i + 1));
    }
    return EcrireDocumentRtf(doc);
}

// Each test gets a fresh fixture and must call Monter before touching FF, which is null until
// then. The image helpers work on captures, with tolerances that absorb small colour differences.
class Feuille : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the window and destroyed after it.
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // Plain pointer: the sheet is created with the window's view as its parent and is not deleted
    // here.
    TZov_Feuille* FF = nullptr;
    TxProprietaireFeuille FProprio;

    // The owner is connected before the columns are defined, so a notification raised during the
    // set-up would also show in Evenements. The window is 40 px larger each way to leave a margin
    // around the sheet placed at 10,10, and the final processEvents lets the show and layout
    // events run before anything is measured.
    void Monter(const QVector<TxColonneFeuille>& colonnes, int largeur = 700, int hauteur = 400)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(largeur + 40, hauteur + 40);
        FF = new TZov_Feuille(FFenetre->Vue());
        FF->setGeometry(10, 10, largeur, hauteur);
        FProprio.Brancher(FF);
        FF->DefinirColonnes(colonnes);
        FF->show();
        QCoreApplication::processEvents();
    }
    void Survoler(const QPoint& p)
    {
        // The move is sent straight to the sheet with no button pressed, so the result does not
        // depend on where the real pointer is, and it has been handled when the call returns.
        QMouseEvent e(QEvent::MouseMove, QPointF(p), FF->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(FF, &e);
    }
    // Pixels of the rectangle that differ from the colour.
    static int Autres(const QImage& img, const QRect& r, TColor fond)
    {
        // QRect's right() and bottom() are the last pixels inside the rectangle, hence the
        // inclusive loops. An empty rectangle counts 0.
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (!Proche(Pixel(img, x, y), fond, 6))
                    ++n;
        return n;
    }
    static bool Contient(const QImage& img, const QRect& r, TColor c)
    {
        // Tighter tolerance than the count above, since one matching pixel is enough to answer
        // true and a loose match could take a blended edge for the colour.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (Proche(Pixel(img, x, y), c, 3))
                    return true;
        return false;
    }
};

TEST_F(Feuille, LignesPoseesEtRelues)
{
    Monter(Quatre());
    EXPECT_EQ(FF->NbLignes(), 30);
    // The sheet shows at least 30 lines and keeps five blank ones after the data: 25 lines give
    // max(30, 25 + 5) = 30, and 26 give 31. With no data the last useful line is -1.
    for (const auto& [donnees, attendu] : {std::pair{0, 30}, std::pair{25, 30}, std::pair{26, 31}}) {
        QVector<TxLigneFeuille> lignes;
        for (int i = 0; i < donnees; ++i)
            lignes << LigneFeuille({QStringLiteral("R%1").arg(i), QStringLiteral("Pièce %1").arg(i), QStringLiteral("1"),
                             QStringLiteral("2"), QStringLiteral("en trop")});
        FF->PoserLignes(lignes);
        EXPECT_EQ(FF->NbLignes(), attendu) << donnees;
        EXPECT_EQ(FF->DerniereLigneUtile(), donnees - 1);
    }
    // Filling the sheet from the owner's side is silent.
    EXPECT_TRUE(FProprio.Evenements.isEmpty()) << FProprio.Evenements.join(u',').toStdString();
    // The fifth cell, "en trop", was dropped because there are only four columns.
    EXPECT_EQ(FF->Lignes(3).Cellules.size(), 4);
    EXPECT_EQ(FF->Cellule(3, 1), QStringLiteral("Pièce 3"));
    EXPECT_EQ(FF->LigneCourante(), -1);

    // Reading outside the lines gives a blank line that still has one empty cell per column, so
    // callers can index it by column.
    const TxLigneFeuille hors = FF->Lignes(-1);
    EXPECT_EQ(hors.Cellules, QStringList(QVector<QString>(4)));
    EXPECT_TRUE(hors.EstBlanche());
    EXPECT_EQ(FF->Cellule(-1, 0), QString());
    EXPECT_EQ(FF->Cellule(3, 9), QString());

    // Fewer columns keep the texts of the remaining indexes.
    FF->DefinirColonnes(Quatre().mid(0, 3));
    EXPECT_EQ(FF->Lignes(3).Cellules, (QStringList{QStringLiteral("R3"), QStringLiteral("Pièce 3"), QStringLiteral("1")}));
    // Alignment follows the column type: numbers to the right, text to the left.
    EXPECT_FALSE(FF->Colonnes()[0].Droite);
    EXPECT_TRUE(FF->Colonnes()[2].Droite);

    // Owner's setters: the designation text drops the RTF, outside indexes do nothing.
    FF->PoserRtf(3, RtfPuces(1));
    FF->PoserDonnee(3, 77);
    // A negative level is brought up to 0.
    FF->PoserNiveau(3, -4);
    EXPECT_EQ(FF->Lignes(3).Niveau, 0);
    EXPECT_EQ(FF->Lignes(3).Donnee, 77);
    // Only the designation column owns the RTF: changing the reference keeps it, while a new text
    // in column 1 makes it out of date and clears it.
    FF->PoserCellule(3, 0, QStringLiteral("R3B"));
    EXPECT_TRUE(EstRtf(FF->Lignes(3).Rtf));
    FF->PoserCellule(3, 1, QStringLiteral("Texte simple"));
    EXPECT_TRUE(FF->Lignes(3).Rtf.isEmpty());
    FF->PoserCellule(99, 1, QStringLiteral("x"));
    FF->PoserType(-1, lfTitre);
    // A line with too few cells is padded to the three columns now defined.
    FF->RemplacerLigne(1, LigneFeuille({QStringLiteral("A")}, lfRemise));
    EXPECT_EQ(FF->Lignes(1).Cellules.size(), 3);
    EXPECT_EQ(FF->Lignes(1).TypeLigne, lfRemise);
    EXPECT_TRUE(FProprio.Evenements.isEmpty());
}

TEST_F(Feuille, OrdreEtLargeursDesColonnes)
{
    Monter(Quatre());
    // The expected orders fit one rule: put each unnamed column just behind its predecessor in the
    // definition, then bring REF to the front. "QTE;REF" becomes QTE;REF;LIB, then QTE;PU;REF;LIB,
    // and finally REF;QTE;PU;LIB. Unknown and repeated keys are skipped, and case and spaces do
    // not matter.
    const struct {
        const char* texte;
        const char* ordre;
    } ordres[] = {
        {"QTE;REF", "REF;QTE;PU;LIB"},
        {"", "REF;LIB;QTE;PU"},
        {" pu ; inconnu ; lib ; PU ", "REF;PU;LIB;QTE"},
        {"LIB;QTE;PU;REF", "REF;LIB;QTE;PU"},
    };
    for (const auto& o : ordres) {
        FF->PoserOrdreColonnes(QString::fromUtf8(o.texte));
        EXPECT_EQ(FF->OrdreColonnes(), QString::fromUtf8(o.ordre)) << o.texte;
    }
    FF->PoserOrdreColonnes(QStringLiteral("QTE;REF"));
    // XColonne takes a column's index in the definition, XDuRang a rank on screen. With
    // REF;QTE;PU;LIB shown, column 2 starts where column 0 ends and column 1 has rank 3. A rank
    // past the end gives the right edge of the last column.
    EXPECT_EQ(FF->XColonne(2), FF->XColonne(0) + FF->LargeurColonne(0));
    EXPECT_EQ(FF->RangAffiche(1), 3);
    EXPECT_EQ(FF->XDuRang(99), FF->LargeurFlanc() + FF->LargeurColonne(0) + FF->LargeurColonne(1) + 80 + 100);

    // Automatic columns are left out of the text, since they have no width of their own to save.
    EXPECT_EQ(FF->LargeursColonnes(), QStringLiteral("QTE:80;PU:100"));
    // The cases build on each other. 29 is under the minimum of 30 and leaves 80, then 30 is
    // accepted and stays through the next two. LIB keeps 0 because an automatic column does not
    // take a width from this text, and malformed entries are skipped without spoiling the valid
    // ones.
    const struct {
        const char* texte;
        int qte, lib;
    } largeurs[] = {
        {"QTE:29", 80, 0}, {"QTE:30", 30, 0}, {"LIB:200", 30, 0}, {":80;QTE80;QTE:abc", 30, 0}, {" qte : 45 ;;", 45, 0},
    };
    for (const auto& l : largeurs) {
        FF->PoserLargeursColonnes(QString::fromUtf8(l.texte));
        EXPECT_EQ(FF->Colonnes()[2].Largeur, l.qte) << l.texte;
        EXPECT_EQ(FF->Colonnes()[1].Largeur, l.lib) << l.texte;
    }
    EXPECT_TRUE(FProprio.Evenements.isEmpty());
    // Brings back the defined order and widths: QTE returns from 45 to 80.
    FF->DispositionStandard();
    EXPECT_EQ(FF->OrdreColonnes(), QStringLiteral("REF;LIB;QTE;PU"));
    // Saved widths stay in 96-per-inch units whatever the screen, while the width on screen is
    // scaled: 80 × 144 / 96 = 120. The setting outlives the sheet, so it is put back with 0 before
    // the test ends.
    ForcerPixelsParPouce(144);
    EXPECT_EQ(FF->LargeursColonnes(), QStringLiteral("QTE:80;PU:100"));
    EXPECT_EQ(FF->LargeurColonne(2), 120);
    ForcerPixelsParPouce(0);
}

TEST_F(Feuille, GeometrieEtVisibilite)
{
    Monter(Quatre(), 500, 300);
    EXPECT_EQ(FF->HauteurEnTete(), 26);
    EXPECT_EQ(FF->LargeurFlanc(), 28);
    EXPECT_EQ(FF->HauteurOrdinaire(), 24);
    EXPECT_EQ(FF->HauteurLigne(0), 24);
    EXPECT_EQ(FF->HauteurLigne(-3), 24);
    // The 18 px box is centred in the 28 × 24 flank cell, which leaves 5 px at each side and 3 px
    // above and below.
    EXPECT_EQ(FF->RectDuFlanc(1), QRect(5, 26 + 24 + 3, 18, 18));
    // Two automatic columns share what the fixed ones leave.
    EXPECT_EQ(FF->LargeurAutomatique(), (FF->LargeurClient() - 28 - 180) / 2);
    EXPECT_EQ(FF->ColonneSous(10), -1);
    EXPECT_EQ(FF->ColonneSous(28), 0);
    EXPECT_EQ(FF->ColonneSous(5000), -1);
    EXPECT_EQ(FF->LigneSous(5), -1);
    EXPECT_EQ(FF->LigneSous(26 + 24 + 1), 1);

    // At 200 px the share would be negative, (200 - 28 - 180) / 2 = -4, so the automatic columns
    // stop at their minimum of 60 and the columns run past the right edge.
    FF->resize(200, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(FF->LargeurColonne(0), 60);
    EXPECT_EQ(FF->LargeurColonne(1), 60);

    // Hiding a column takes its width; showing from the optional ones only.
    QVector<TxColonneFeuille> cols = Quatre();
    cols[3].Optionnelle = true;
    cols[2].Optionnelle = true;
    FF->DefinirColonnes(cols);
    // Saved layouts have two opposite texts, hidden keys and visible keys. Both list only optional
    // columns here, so REF and LIB do not appear in either.
    FF->CacherColonnes(QStringLiteral("pu"));
    EXPECT_EQ(FF->ColonnesCachees(), QStringLiteral("PU"));
    EXPECT_EQ(FF->ColonnesVisibles(), QStringLiteral("QTE"));
    EXPECT_EQ(FF->LargeurColonne(3), 0);
    // An empty list of visible columns is a valid choice and hides every optional one; it does not
    // mean "leave as is".
    FF->MontrerColonnes(QString());
    EXPECT_EQ(FF->ColonnesVisibles(), QString());
    EXPECT_EQ(FF->ColonnesCachees(), QStringLiteral("QTE;PU"));
    // A direct call can hide a column that is not optional, and an index outside the columns is
    // ignored. None of these calls notifies the owner, unlike a click in the menu.
    FF->MontrerColonne(0, false);
    EXPECT_TRUE(FF->Colonnes()[0].Cachee);
    FF->MontrerColonne(9, false);
    EXPECT_TRUE(FProprio.Evenements.isEmpty());

    ForcerPixelsParPouce(144);
    EXPECT_EQ(FF->HauteurEnTete(), 39);
    EXPECT_EQ(FF->LargeurFlanc(), 42);
    EXPECT_EQ(FF->HauteurOrdinaire(), 36);
    ForcerPixelsParPouce(0);
}

TEST_F(Feuille, EtenduesDesLignesSpecialesEtCellulesModifiables)
{
    Monter(Devis(200), 800, 400);
    FF->PoserLignes({LigneFeuille({{}, QStringLiteral("Titre")}, lfTitre), LigneFeuille({{}, {}}, lfSousTotal),
                     LigneFeuille({{}, {}, {}, {}, QStringLiteral("10")}, lfRemise), LigneFeuille({QStringLiteral("A")})});
    // The designation takes over the cells to its right up to a limit set by the line type: the
    // client edge for a title, the total column for a sub-total, the rate for a discount. An
    // ordinary line keeps its own 200 px.
    const int xLib = FF->XColonne(1), xTaux = FF->XColonne(4), xTotal = FF->XColonne(5);
    auto droite = [&](int l) {
        const QRect r = FF->RectDeCellule(l, 1);
        // left + width gives the first pixel after the cell, comparable with XColonne;
        // QRect::right() would be one less.
        return r.left() + r.width();
    };
    EXPECT_EQ(droite(0), FF->LargeurClient());
    EXPECT_EQ(droite(1), xTotal);
    EXPECT_EQ(droite(2), xTaux);
    EXPECT_EQ(droite(3), xLib + 200);
    // Text loses 4 px at each side. The reference column also gives 24 px to its search button,
    // leaving 90 - 8 - 24 = 58.
    EXPECT_EQ(FF->LargeurPourTexte(0, 1), FF->LargeurClient() - xLib - 8);
    EXPECT_EQ(FF->LargeurPourTexte(3, 0), 90 - 8 - 24);
    EXPECT_EQ(FF->ColonneTaux(), 4);
    EXPECT_EQ(FF->ColonneTotal(), 5);

    const struct {
        int ligne;
        QVector<int> modifiables;
    } cas[] = {{0, {1}}, {1, {1}}, {2, {1, 4}}, {3, {0, 1, 2, 3, 4}}, {40, {0, 1, 2, 3, 4}}};
    for (const auto& k : cas) {
        QVector<int> vues;
        for (int c = 0; c < 7; ++c)
            if (FF->CelluleModifiable(k.ligne, c))
                vues << c;
        EXPECT_EQ(vues, k.modifiables) << k.ligne;
    }
    // The owner can freeze single cells on top of the type rules, and moving between cells skips
    // them: from 1 the next is 3, and from 3 the previous is 1. After 4 only the computed total is
    // left, hence -1.
    FF->OnCelluleFigee = [](QObject*, int l, int c) { return l == 3 && c == 2; };
    EXPECT_FALSE(FF->CelluleModifiable(3, 2));
    EXPECT_EQ(FF->PremiereColonneModifiable(2), 1);
    EXPECT_EQ(FF->ColonneModifiableSuivante(3, 1), 3);
    EXPECT_EQ(FF->ColonneModifiablePrecedente(3, 3), 1);
    EXPECT_EQ(FF->ColonneModifiableSuivante(3, 4), -1);
    FF->SetLectureSeule(true);
    for (int c = 0; c < 6; ++c)
        EXPECT_FALSE(FF->CelluleModifiable(3, c));
    FF->SetLectureSeule(false);

    // The rate hidden: a discount spans to the total column.
    FF->MontrerColonne(4, false);
    EXPECT_EQ(FF->ColonneTaux(), -1);
    EXPECT_EQ(droite(2), FF->XColonne(5));
    EXPECT_EQ(FF->RectDeCellule(2, 4).width(), 0);

    // No total column: the last visible one in display order.
    QVector<TxColonneFeuille> cols = Devis();
    // With no column marked as total, the sheet falls back on screen order, not definition order.
    // "REF;TOTAL;LIB" puts TAUX (4) last; once that is hidden, UNITE (3) is.
    cols[5].Total = false;
    FF->DefinirColonnes(cols);
    EXPECT_EQ(FF->ColonneTotal(), 5);
    FF->PoserOrdreColonnes(QStringLiteral("REF;TOTAL;LIB"));
    EXPECT_EQ(FF->ColonneTotal(), 4);
    FF->MontrerColonne(4, false);
    EXPECT_EQ(FF->ColonneTotal(), 3);

    // The editors' places, out of sight for a line scrolled away.
    FF->PoserOrdreColonnes(QString());
    const QRect cel = FF->RectDeCellule(3, 2);
    // A text editor sits 4 px in from the sides and 2 px from the top and bottom, so 24 - 4 = 20
    // high. The list column uses a larger field, 1 px from the edges.
    EXPECT_EQ(FF->RectEditeur(3, 2), QRect(cel.left() + 4, cel.top() + 2, 60 - 8, 20));
    EXPECT_EQ(FF->RectEditeur(3, 3), QRect(FF->XColonne(3) + 1, cel.top() + 1, 50 - 6, 22));
    EXPECT_TRUE(FF->RectEditeur(99, 3).isNull());
}

TEST_F(Feuille, MenuDesColonnes)
{
    QVector<TxColonneFeuille> cols = Devis();
    auto optionnelle = [](QString cle, QString groupe = {}, QString rubrique = {}) {
        TxColonneFeuille c = Col(cle, 50);
        c.Optionnelle = true;
        c.Groupe = groupe;
        // Every column gets this title, but only those with a group use it: MARGE and COUT keep
        // their own names in the menu.
        c.TitreGroupe = QStringLiteral("Remises");
        c.Rubrique = rubrique;
        return c;
    };
    // The differing case is deliberate: "rem" and "REM" must form one group with a single entry,
    // and "Gestion" and "gestion" one submenu titled with the first spelling. These columns have
    // indexes 6 to 9.
    cols << optionnelle(QStringLiteral("REM1"), QStringLiteral("rem")) << optionnelle(QStringLiteral("REM2"), QStringLiteral("REM"))
         << optionnelle(QStringLiteral("MARGE"), {}, QStringLiteral("Gestion"))
         << optionnelle(QStringLiteral("COUT"), {}, QStringLiteral("gestion"));
    Monter(cols);
    // A forbidden column stays listed, but greyed, unchecked and marked as such, so the user can
    // see why it is missing.
    FF->SetColonnesInterdites(QStringLiteral("cout"));
    FF->SetDispositions({QStringLiteral("Standard")});
    ASSERT_TRUE(FF->ConstruireMenuColonnes());
    QMenu* menu = FF->MenuDesColonnes();
    QStringList titres;
    for (QAction* a : menu->actions())
        titres << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(titres, (QStringList{QStringLiteral("Taux"), QStringLiteral("Remises"), QStringLiteral("Gestion"),
                                   QStringLiteral("-"), QStringLiteral("Disposition des colonnes")}));
    QMenu* gestion = menu->actions()[2]->menu();
    ASSERT_TRUE(gestion);
    ASSERT_EQ(gestion->actions().size(), 2);
    EXPECT_EQ(gestion->actions()[1]->text(), QStringLiteral("Cout (caché pour vous)"));
    EXPECT_FALSE(gestion->actions()[1]->isEnabled());
    EXPECT_FALSE(gestion->actions()[1]->isChecked());
    EXPECT_TRUE(gestion->actions()[0]->isChecked());
    QMenu* dispositions = menu->actions()[4]->menu();
    ASSERT_TRUE(dispositions);
    // With only "Standard" there is nothing that may be deleted, so the layouts menu holds no
    // submenu.
    for (QAction* a : dispositions->actions())
        EXPECT_FALSE(a->menu()) << a->text().toStdString();

    FF->SetDispositions({QStringLiteral("Standard"), QStringLiteral("Atelier")});
    FF->ConstruireMenuColonnes();
    // Fetched again after the rebuild, because the menu and action pointers obtained earlier may
    // no longer be valid.
    dispositions = FF->MenuDesColonnes()->actions()[4]->menu();
    QMenu* supprimer = nullptr;
    for (QAction* a : dispositions->actions())
        if (a->menu() && a->text() == QStringLiteral("Supprimer"))
            supprimer = a->menu();
    ASSERT_TRUE(supprimer);
    // "Standard" is not offered for deletion.
    ASSERT_EQ(supprimer->actions().size(), 1);
    EXPECT_EQ(supprimer->actions()[0]->text(), QStringLiteral("Atelier"));
    // Choosing an entry only reports the action and the layout's name to the owner. The number
    // recorded is the enum value: 2 for the deletion, 0 for applying the layout.
    supprimer->actions()[0]->trigger();
    dispositions->actions()[0]->trigger();
    EXPECT_EQ(FProprio.Evenements,
              (QStringList{QStringLiteral("disposition 2 Atelier"), QStringLiteral("disposition 0 Standard")}));
    FProprio.Evenements.clear();

    // A click hides the whole group and tells the owner.
    menu = FF->MenuDesColonnes();
    menu->actions()[1]->trigger();
    EXPECT_TRUE(FF->Colonnes()[6].Cachee);
    EXPECT_TRUE(FF->Colonnes()[7].Cachee);
    // Two columns change but the owner hears once. COUT is forbidden yet absent from the hidden
    // keys, so a saved layout does not mix the user's choices with that ban.
    EXPECT_EQ(FProprio.Evenements, QStringList{QStringLiteral("colonnes")});
    EXPECT_EQ(FF->ColonnesCachees(), QStringLiteral("REM1;REM2"));

    // A column grouped with a forbidden one is forbidden too.
    FF->SetColonnesInterdites(QStringLiteral("REM2"));
    EXPECT_TRUE(FF->EstColonneInterdite(6));
    EXPECT_FALSE(FF->EstColonneInterdite(8));
    // Without layouts the separator and the submenu both go, leaving Taux, Remises and Gestion.
    FF->SetDispositions({});
    FF->ConstruireMenuColonnes();
    EXPECT_EQ(FF->MenuDesColonnes()->actions().size(), 3);
}

TEST_F(Feuille, ConfirmerLaSuppression)
{
    Monter(Quatre());
    FF->PoserLignes({LigneFeuille({}), LigneFeuille({}), LigneFeuille({QStringLiteral("X")}), LigneFeuille({}), LigneFeuille({})});
    QStringList vus;
    int reponse = mrYes;
    // The hook is shared by the whole program and the lambda refers to locals of this test, so the
    // previous one must be put back before returning. It also answers in place of the user, so no
    // dialog waits for input.
    const auto avant = SurMontrerModal;
    SurMontrerModal = [&](QDialog* d) {
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            if (e->Texte().contains(u'?'))
                vus << e->Texte();
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->Libelle() == QStringLiteral("Oui")) {
                EXPECT_EQ(b->Genre(), TxGenreBouton::gbDanger);
            }
        return reponse;
    };
    EXPECT_TRUE(FF->ConfirmerSuppression(2, 4));
    reponse = mrNo;
    EXPECT_FALSE(FF->ConfirmerSuppression(2, 4));
    EXPECT_EQ(vus, (QStringList{QStringLiteral("Supprimer les lignes 3 à 5 ?"), QStringLiteral("Supprimer les lignes 3 à 5 ?")}));
    vus.clear();
    EXPECT_TRUE(FF->ConfirmerSuppression(3, 8));
    FF->PoserNonCompris(4, true);
    EXPECT_FALSE(FF->ConfirmerSuppression(3, 8));
    FF->SetDemanderAvantSuppression(false);
    EXPECT_TRUE(FF->ConfirmerSuppression(2, 4));
    // One question since the list was cleared: neither the blank range nor the disabled option
    // asked anything.
    EXPECT_EQ(vus.size(), 1);
    SurMontrerModal = avant;
}

TEST_F(Feuille, HauteursDesDesignations)
{
    QVector<TxColonneFeuille> cols = Quatre();
    // A fixed width makes the wrapping width known, 300 - 8 = 292, so the expected height can be
    // computed independently of the sheet.
    cols[1].Largeur = 300;
    Monter(cols);
    const QString puces = RtfPuces(3);
    FF->PoserLignes({LigneFeuille({{}, QStringLiteral("Trois points")}), LigneFeuille({})});
    FF->PoserRtf(0, puces);
    const int formatee = FF->Rendu().HauteurFormatee(puces, 300 - 8, 96);
    // A floor of 12 px per bullet shows that three lines were really laid out, without tying the
    // test to a font.
    EXPECT_GT(formatee, 3 * 12);
    // A formatted line adds 4 px above and below its text, and the lines under it move down by the
    // same amount.
    EXPECT_EQ(FF->HauteurLigne(0), formatee + 8);
    EXPECT_EQ(FF->HauteurLigne(1), 24);
    EXPECT_EQ(FF->HautDeLigne(1), 26 + formatee + 8);

    // A one-word RTF never goes below the ordinary height.
    FF->PoserRtf(1, RtfPuces(1).replace(QStringLiteral("Point numéro 1"), QStringLiteral("a")));
    EXPECT_EQ(FF->HauteurLigne(1), 24);

    // The plain text replaces the RTF, and back.
    FF->PoserCellule(0, 1, QStringLiteral("Court"));
    EXPECT_EQ(FF->HauteurLigne(0), 24);
    FF->PoserRtf(0, puces);
    EXPECT_EQ(FF->HauteurLigne(0), formatee + 8);
    // Paragraphs become lines and the bullets are not part of the text. Input that is not RTF
    // comes back unchanged, trailing spaces included.
    EXPECT_EQ(FF->TexteDeRtf(puces), QStringLiteral("Point numéro 1\nPoint numéro 2\nPoint numéro 3"));
    EXPECT_EQ(FF->TexteDeRtf(QStringLiteral("pas du RTF  ")), QStringLiteral("pas du RTF  "));

    // Long plain text wraps; a very tall text is cut at 20,000 px.
    FF->PoserCellule(1, 1, QString(QStringLiteral("mot ")).repeated(200));
    EXPECT_GT(FF->HauteurLigne(1), 100);
    QTextDocument doc;
    doc.setPlainText(QString(QStringLiteral("ligne\n")).repeated(3000));
    const QString haut = EcrireDocumentRtf(doc);
    // The limit applies to the text before the margins, so the line itself reaches 20000 + 8. A
    // width of 0 or an empty text measures 0.
    EXPECT_EQ(FF->Rendu().HauteurFormatee(haut, 292, 96), 20000);
    FF->PoserRtf(1, haut);
    EXPECT_EQ(FF->HauteurLigne(1), 20008);
    EXPECT_EQ(FF->Rendu().HauteurFormatee(haut, 0, 96), 0);
    EXPECT_EQ(FF->Rendu().HauteurFormatee(QString(), 100, 96), 0);
    // The same text is read once, however often it is measured.
    const int lectures = FF->Rendu().NbLectures();
    // Refreshing drops the line heights but must not parse the RTF again: the count of reads stays
    // the same.
    FF->Rafraichir();
    FF->HauteurLigne(0);
    EXPECT_EQ(FF->Rendu().NbLectures(), lectures);
}

TEST_F(Feuille, PixelsDesLignes)
{
    QVector<TxColonneFeuille> cols = Devis(260);
    Monter(cols, 800, 400);
    QTextDocument doc;
    QTextCursor cur(&doc);
    QTextCharFormat gras;
    gras.setFontWeight(QFont::Black);
    gras.setFontPointSize(16);
    // Full-block characters, large and heavy, fill solid areas with the exact text colour, which
    // thin antialiased letters might never reach.
    cur.insertText(QStringLiteral("██████"), gras);
    const QString rtf = EcrireDocumentRtf(doc);
    QVector<TxLigneFeuille> lignes;
    for (int i = 0; i < 9; ++i)
        lignes << LigneFeuille({QStringLiteral("R%1").arg(i), QStringLiteral("Ligne %1").arg(i), QStringLiteral("1")});
    lignes[5].NonImprimable = true;
    lignes << TxLigneFeuille();
    lignes[9].NonImprimable = true;
    lignes[9].Cellules = QStringList(QVector<QString>(6));
    lignes[7].Rtf = rtf;
    lignes[8].Rtf = rtf;
    FF->PoserLignes(lignes);
    FF->SelectionnerLignes(8, 8);
    FF->PoserCourante(3, 1);
    Affichage().LoupesAuSurvol = true;
    QImage img = Capture(FF);
    // Samples near the top left of the quantity cell, clear of the right-aligned figure and of the
    // strike. It reads img by reference, so it sees the latest capture.
    auto fond = [&](int l) {
        const QRect r = FF->RectDeCellule(l, 2);
        return Pixel(img, r.left() + 5, r.top() + 3);
    };
    // Four backgrounds in turn: selected line, current line, odd line and even line.
    EXPECT_TRUE(Proche(fond(8), Hex(0xE8F1FB)));
    EXPECT_TRUE(Proche(fond(3), Hex(0xEEF3F9)));
    EXPECT_TRUE(Proche(fond(1), Hex(0xFAFBFC)));
    EXPECT_TRUE(Proche(fond(2), Hex(0xFFFFFF)));

    // The strike of a non-printed line, none on an empty one; slashes in both boxes.
    const int haut5 = FF->HautDeLigne(5), haut9 = FF->HautDeLigne(9);
    const int x = FF->XColonne(2) + 40;
    // The strike runs through the middle of the 24 px line, at 12, and is already gone two pixels
    // lower.
    EXPECT_TRUE(Proche(Pixel(img, x, haut5 + 12), Hex(0xC92828)));
    EXPECT_FALSE(Proche(Pixel(img, x, haut5 + 14), Hex(0xC92828)));
    EXPECT_FALSE(Proche(Pixel(img, x, haut9 + 12), Hex(0xC92828)));
    for (int l : {5, 9}) {
        const QRect b = FF->RectDuFlanc(l);
        // The slash passes through the centre of the box (9,9) and near its lower left corner
        // (3,15), so it rises to the right.
        EXPECT_TRUE(Proche(Pixel(img, b.left() + 9, b.top() + 9), Hex(0xC92828))) << l;
        EXPECT_TRUE(Proche(Pixel(img, b.left() + 3, b.top() + 15), Hex(0xC92828))) << l;
    }
    EXPECT_FALSE(Proche(Pixel(img, FF->RectDuFlanc(4).left() + 3, FF->RectDuFlanc(4).top() + 15), Hex(0xC92828)));

    // RTF without a colour in the theme's text colour, on the line's own background.
    const QRect r7 = FF->RectDeCellule(7, 1), r8 = FF->RectDeCellule(8, 1);
    EXPECT_TRUE(Contient(img, r7.adjusted(4, 4, -4, -4), Hex(0x1B232E)));
    EXPECT_TRUE(Contient(img, r8.adjusted(4, 4, -4, -4), Hex(0x1B232E)));
    // A corner with no text still has the selection colour: the formatted text is drawn without a
    // background of its own.
    EXPECT_TRUE(Proche(Pixel(img, r8.right() - 6, r8.top() + 2), Hex(0xE8F1FB)));

    // Search buttons: the current cell and the hovered one only.
    auto loupe = [&](const QImage& i, int l) {
        // Above the line's bottom rule.
        const QRect r = FF->RectLoupe(l, 0).adjusted(0, 0, 0, -2);
        // The reference colour comes from inside the button's area, so a cell without a button
        // counts 0 whatever its line's background.
        return Autres(i, r, Pixel(i, r.left() + 1, r.top() + 1));
    };
    FF->PoserCourante(3, 0);
    img = Capture(FF);
    EXPECT_GT(loupe(img, 3), 10);
    EXPECT_EQ(loupe(img, 4), 0);
    Survoler(FF->RectDeCellule(4, 0).center());
    img = Capture(FF);
    EXPECT_GT(loupe(img, 4), 10);
    EXPECT_EQ(loupe(img, 2), 0);
    // With the option off the buttons show on ordinary lines without hovering; read-only removes
    // them all the same, even from the current cell. The option is shared, so it is set back to
    // true at the end.
    Affichage().LoupesAuSurvol = false;
    img = Capture(FF);
    EXPECT_GT(loupe(img, 2), 10);
    FF->SetLectureSeule(true);
    img = Capture(FF);
    EXPECT_EQ(loupe(img, 2), 0);
    EXPECT_EQ(loupe(img, 3), 0);
    Affichage().LoupesAuSurvol = true;
}

TEST_F(Feuille, TextesAffiches)
{
    Monter(Devis(200));
    FF->PoserLignes({LigneFeuille({QStringLiteral("X"), QStringLiteral("Titre"), QStringLiteral("3")}, lfTitre),
                     LigneFeuille({{}, QStringLiteral("  ")}, lfSousTotal),
                     LigneFeuille({{}, {}, {}, {}, QStringLiteral("10 %")}, lfRemise),
                     LigneFeuille({QStringLiteral("A"), QStringLiteral("Pièce"), QStringLiteral("2"), QStringLiteral("h")}),
                     LigneFeuille({{}, {}, {}, QStringLiteral("U")}), LigneFeuille({{}, {}, {}, QStringLiteral("KG")})});
    FF->PoserNonCompris(3, true);
    FF->PoserNiveau(4, 1);
    // A title shows only its designation, although other cells hold text. A blank designation
    // falls back on "Sous-total" or "Remise". "nc" replaces the total of a line not included, and
    // a blank line asks for no total. The list matches codes without regard to case, "h" giving
    // "Heure", and shows unknown codes such as KG as typed.
    const struct {
        int l, c;
        const char* texte;
    } cas[] = {
        {0, 1, "Titre"}, {0, 0, ""},          {0, 5, ""},        {1, 1, "Sous-total"}, {1, 5, "F1,5"}, {1, 4, ""},
        {2, 1, "Remise"}, {2, 4, "10 %"},     {2, 5, "F2,5"},    {2, 0, ""},           {3, 5, "nc"},   {3, 3, "Heure"},
        {3, 2, "2"},     {4, 3, "U"},         {5, 3, "KG"},      {6, 5, ""},           {-1, 1, ""},    {3, 9, ""},
    };
    for (const auto& k : cas)
        EXPECT_EQ(FF->TexteAffiche(k.l, k.c), QString::fromUtf8(k.texte)) << k.l << "," << k.c;
    FF->OnTexteFige = nullptr;
    EXPECT_EQ(FF->TexteAffiche(1, 5), QString());

    // Flank marks and 1-based numbers.
    FF->PoserLignes({LigneFeuille({{}, {}}, lfSousTotal), LigneFeuille({QStringLiteral("A")}), LigneFeuille({QStringLiteral("B")}),
                     LigneFeuille({QStringLiteral("C")}, lfTitre), LigneFeuille({QStringLiteral("D")}, lfRemise), LigneFeuille({})});
    FF->PoserNiveau(2, 1);
    FF->PoserNonCompris(5, true);
    QStringList marques;
    for (int l = 0; l < 8; ++l)
        marques << FF->TexteDuFlanc(l);
    EXPECT_EQ(marques, (QStringList{QStringLiteral("Σ"), QStringLiteral("≡"), QStringLiteral("3"), QStringLiteral("T"),
                                    QStringLiteral("%"), QStringLiteral("nc"), QStringLiteral("7"), QStringLiteral("8")}));

    // The total of a sub-total in bold: more ink than the same text in an ordinary line.
    FF->OnTexteFige = [](QObject*, int, int) { return QStringLiteral("MMMM"); };
    auto encre = [&] {
        const QImage img = Capture(FF);
        const QRect r = FF->RectDeCellule(0, 5).adjusted(2, 2, -2, -2);
        return Autres(img, r, Pixel(img, r.left(), r.top()));
    };
    // Measured before the line changes type, as both readings use the same cell and text.
    const int gras = encre();
    FF->PoserType(0, lfNormale);
    // Without a text the line would be blank once it is ordinary, its total would not be drawn,
    // and the comparison would prove nothing.
    FF->PoserCellule(0, 0, QStringLiteral("Z"));
    EXPECT_GT(gras, encre() + 5);
}

TEST_F(Feuille, PaletteDeTexte)
{
    Monter(Quatre());
    TxPaletteTexte* p = FF->Palette();
    EXPECT_EQ(p->size(), QSize(204, 30));
    EXPECT_FALSE(FF->PaletteVisible());
    // Buttons are 24 px wide, 2 px apart within a group and 8 px between groups: 57 + 24 + 8 = 89.
    const int gauches[] = {5, 31, 57, 89, 121, 147, 173};
    for (int i = 0; i < NbOutilsFeuille; ++i) {
        EXPECT_EQ(p->RectOutil(TxOutilFeuille(i)), QRect(gauches[i], 3, 24, 24)) << i;
    }
    TxOutilFeuille o;
    // x = 29 falls in the gap between the first button (5 to 28) and the second (from 31); 100 is
    // inside the one starting at 89.
    EXPECT_FALSE(p->OutilSous(QPoint(29, 10), o));
    ASSERT_TRUE(p->OutilSous(QPoint(100, 10), o));
    EXPECT_EQ(o, ofPuces);
    QStringList outils;
    p->OnOutil = [&](QObject*, TxOutilFeuille outil, const QRect&) { outils << TxPaletteTexte::NomOutil(outil); };
    p->move(40, 60);
    p->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(FF->PaletteVisible());
    // Only the left button triggers a tool.
    QTest::mouseClick(p, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(outils.isEmpty());
    QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(outils, QStringList{QStringLiteral("Gras (Ctrl+G)")});

    auto bouger = [&](QPoint pt) {
        QMouseEvent e(QEvent::MouseMove, QPointF(pt), p->mapToGlobal(QPointF(pt)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(p, &e);
    };
    bouger(QPoint(40, 10));
    EXPECT_EQ(p->toolTip(), QStringLiteral("Italique (Ctrl+I)"));
    bouger(QPoint(180, 10));
    EXPECT_EQ(p->toolTip(), QStringLiteral("Couleur"));
    EXPECT_EQ(p->Survol(), int(ofCouleur));
    QEvent quitte(QEvent::Leave);
    QCoreApplication::sendEvent(p, &quitte);
    EXPECT_EQ(p->Survol(), -1);

    // Flushes the paints still waiting, so that the count below changes only because of
    // PoserEnfonce. Setting the state it already has must not repaint.
    QCoreApplication::processEvents();
    int peintures = p->NbPeintures();
    p->PoserEnfonce(ofGras, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(p->NbPeintures(), peintures);
    p->PoserEnfonce(ofGras, true);
    QCoreApplication::processEvents();
    EXPECT_GT(p->NbPeintures(), peintures);
    EXPECT_TRUE(p->Enfonce(ofGras));

    EXPECT_EQ(TxPaletteTexte::NomCouleurTexte(8), QStringLiteral("Marine"));
    EXPECT_EQ(TxPaletteTexte::NomCouleurTexte(2), QStringLiteral("Rouge"));
    EXPECT_EQ(TablePolices().size(), 6);
    EXPECT_EQ(TableTailles().last(), 20);
    EXPECT_EQ(TableCouleurs()[7].Couleur, Hex(0x002060));

    ForcerPixelsParPouce(144);
    // Built while the scale is forced, so its palette is laid out at 1.5 times: 204 × 1.5 = 306,
    // and 89 × 1.5 = 133.5 is rounded to 134.
    TZov_Feuille autre;
    EXPECT_EQ(autre.Palette()->size(), QSize(306, 45));
    EXPECT_EQ(autre.Palette()->RectOutil(ofPuces).left(), 134);
    ForcerPixelsParPouce(0);
}

} // namespace

namespace {

TEST_F(Feuille, EditeurRicheEtIndicesHorsFeuille)
{
    Monter(Quatre());
    TxRichCellule* rich = new TxRichCellule(FF);
    rich->setGeometry(40, 40, 200, 60);
    rich->show();
    rich->setFocus();
    EXPECT_EQ(rich->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(rich->lineWrapMode(), QTextEdit::WidgetWidth);
    QTest::keyClicks(rich, QStringLiteral("ab"));
    // The cell editor must neither insert these keys nor let Tab move the focus away; the text and
    // focus checks below cover both.
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab})
        QTest::keyClick(rich, k);
    QTest::keyClick(rich, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("ab"));
    EXPECT_EQ(QApplication::focusWidget(), rich);
    rich->PoserFond(Hex(0xE8F1FB));
    EXPECT_EQ(rich->palette().color(QPalette::Base), VersQColor(Hex(0xE8F1FB)));

    // Indexes outside the lines or the columns.
    EXPECT_EQ(FF->IndexColonne(QStringLiteral("inconnue")), -1);
    EXPECT_EQ(FF->IndexColonne(QStringLiteral("qte")), 2);
    EXPECT_EQ(FF->LargeurColonne(9), 0);
    EXPECT_EQ(FF->RangAffiche(9), -1);
    EXPECT_EQ(FF->HauteurLigne(999), 24);
    EXPECT_EQ(FF->TexteAffiche(999, 0), QString());
    EXPECT_EQ(FF->TexteDuFlanc(-1), QString());
    EXPECT_EQ(FF->LargeurPourTexte(0, -1), 0);
    // The two directions differ: a column that does not exist cannot be edited, but a line past
    // the end can, like an ordinary one.
    EXPECT_FALSE(FF->CelluleModifiable(0, 9));
    EXPECT_TRUE(FF->CelluleModifiable(999, 0));
    FF->PoserLargeursColonnes(QStringLiteral(";;:;abc:def;INCONNUE:90"));
    EXPECT_EQ(FF->LargeursColonnes(), QStringLiteral("QTE:80;PU:100"));
    // A range reaching outside the lines is refused whole, not shortened, while reversed bounds
    // are put in order.
    FF->SelectionnerLignes(2, 99);
    EXPECT_EQ(FF->SelectionDebut(), -1);
    FF->SelectionnerLignes(5, 2);
    EXPECT_EQ(FF->SelectionDebut(), 2);
    EXPECT_EQ(FF->SelectionFin(), 5);
    FF->PoserCourante(99, 0);
    EXPECT_EQ(FF->LigneCourante(), -1);
    FF->Dire(QStringLiteral("Prix refusé"), true);
    EXPECT_EQ(FF->HauteurMessage(), 18);
    // Clearing the message before setting the line's information shows that this text alone opens
    // the 18 px strip, which is then taken off the usable height.
    FF->Dire(QString(), false);
    FF->PoserInfoLigne(QStringLiteral("Ligne 1"));
    EXPECT_EQ(FF->HauteurMessage(), 18);
    EXPECT_EQ(FF->BasUtile(), FF->height() - 18);
}

} // namespace

namespace {

TEST_F(Feuille, DefilementEtBarre)
{
    Monter(Quatre(), 500, 26 + 10 * 24);
    QVector<TxLigneFeuille> lignes(40, LigneFeuille({QStringLiteral("A"), QStringLiteral("B")}));
    FF->PoserLignes(lignes);
    EXPECT_TRUE(FF->BarreV()->isVisibleTo(FF));
    EXPECT_EQ(FF->LargeurClient(), 500 - FF->BarreV()->width());
    EXPECT_EQ(FF->DerniereLigneVisible(), 9);
    EXPECT_EQ(FF->BarreV()->Page(), 10);
    EXPECT_EQ(FF->BarreV()->Total(), 45);

    FF->RendreVisible(30);
    EXPECT_EQ(FF->PremiereLigne(), 21);
    EXPECT_EQ(FF->BarreV()->Position(), 21);
    EXPECT_EQ(FF->HautDeLigne(20), 26 - 24);
    EXPECT_EQ(FF->LigneSous(26 + 24 * 9 + 1), 30);
    // A line scrolled away keeps its editor's place out of sight.
    EXPECT_LT(FF->RectEditeur(5, 0).top(), -20000);
    EXPECT_EQ(FF->RectEditeur(25, 0).top(), 26 + 4 * 24 + 2);
    FF->RendreVisible(3);
    EXPECT_EQ(FF->PremiereLigne(), 3);
    // A line that does not exist leaves the scroll position alone, whereas emptying the sheet
    // returns it to the top.
    FF->RendreVisible(999);
    EXPECT_EQ(FF->PremiereLigne(), 3);
    FF->PoserLignes({});
    EXPECT_EQ(FF->PremiereLigne(), 0);
}

} // namespace
