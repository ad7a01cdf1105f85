// Sheet "tableau" of the gallery: an empty table with its message, ghost
// rows under three rows, fixed columns scrolled sideways with every cell
// kind, an open editor, and a refused value with its alert, given back
// selected. Sheet "tableau-nombre-refuse": a letter typed in a number cell,
// refused aloud under the caret and in the message line.
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Infobulle.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QVector>

#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_tableau {

// Shows the table control over rows of text held in memory. Tableau builds a control and gives it
// two callbacks that read and write those rows; they share ownership of the data, which therefore
// outlives the sheet function. A sheet creates its tables at once and returns a second step that
// moves to cells, types and validates, so the picture catches editors, alerts and scrolling in
// mid-use. Two tables may share one set of rows.
struct TxDonneesPlanche {
    QVector<QStringList> Lignes;
};

TxColonneTableau Col(const QString& titre, int largeur, TxTypeCellule type, bool fixe = false)
{
    TxColonneTableau c = ColonneTableau(titre, titre, largeur, type);
    c.Fixe = fixe;
    return c;
}

// The order is a contract: the rows hold their values in the same eight positions, and the sheets
// address cells by number, such as 0 for Article and 2 for Quantité. The two fixed columns come
// first.
QVector<TxColonneTableau> Colonnes()
{
    TxColonneTableau article = Col(QStringLiteral("Article"), 110, ceTexte, true);
    article.Recherche = true;
    TxColonneTableau etat = Col(QStringLiteral("État"), 110, ceListe);
    // Rows store the code and the list supplies the words: a cell holding "O" stands for
    // "Occasion".
    etat.Elements = {{QStringLiteral("N"), QStringLiteral("Neuf"), 0, QStringLiteral("Neuf")},
                     {QStringLiteral("O"), QStringLiteral("Occasion"), 0, QStringLiteral("Occasion")}};
    TxColonneTableau note = Col(QStringLiteral("Note"), 160, ceTexte);
    note.Indice = QStringLiteral("Une précision…");
    return {article,
            Col(QStringLiteral("Désignation"), 190, ceFige, true),
            Col(QStringLiteral("Quantité"), 80, ceNombre),
            Col(QStringLiteral("Prix"), 90, ceMontant),
            etat,
            Col(QStringLiteral("Date"), 120, ceTexte),
            Col(QStringLiteral("Garantie"), 80, ceCase),
            note};
}

TZov_Tableau* Tableau(TxVue* vue, const std::shared_ptr<TxDonneesPlanche>& d, int x, int y, int l, int h)
{
    auto* t = new TZov_Tableau(vue);
    t->setGeometry(vue->Echelle(x), vue->Echelle(y), vue->Echelle(l), vue->Echelle(h));
    // A row or column outside the data reads as empty text, so the table may ask for cells that no
    // row provides.
    t->OnLireCellule = [d](QObject*, int r, int c) {
        return r < d->Lignes.size() && c < d->Lignes[r].size() ? d->Lignes[r][c] : QString();
    };
    // Returning false with a message refuses the value and leaves the data as it was. "PLAQ-AV"
    // has 7 characters and passes; "PLAQUETTES-AV" has 13 and is refused.
    t->OnEcrireCellule = [d](QObject*, int r, int c, const QString& v, QString& message) {
        if (c == 0 && v.size() > 8) {
            message = QStringLiteral("Code trop long : 8 caractères au plus.");
            return false;
        }
        if (r < d->Lignes.size() && c < d->Lignes[r].size())
            d->Lignes[r][c] = v;
        return true;
    };
    // The callbacks are in place before columns and rows are declared, so cells can be read as
    // soon as the table knows its size.
    t->DefinirColonnes(Colonnes());
    t->SetNbLignes(int(d->Lignes.size()));
    return t;
}

std::function<void()> PlancheTableau(TxVue* vue, bool vivant)
{
    auto d = std::make_shared<TxDonneesPlanche>();
    d->Lignes = {
        {QStringLiteral("PLAQ-AV"), QStringLiteral("Plaquettes de frein avant"), QStringLiteral("2"),
         QStringLiteral("48,90 €"), QStringLiteral("N"), QStringLiteral("12/03/2026"), QStringLiteral("1"), {}},
        {QStringLiteral("HUILE5W"), QStringLiteral("Huile moteur 5W30 (bidon 5 l)"), QStringLiteral("1"),
         QStringLiteral("39,50 €"), QStringLiteral("N"), QStringLiteral("12/03/2026 10:30"), QStringLiteral("0"),
         QStringLiteral("Vidange")},
        {QStringLiteral("FILT-HU"), QStringLiteral("Filtre à huile"), QStringLiteral("1"), QStringLiteral("11,20 €"),
         QStringLiteral("O"), QStringLiteral("1/4/2026"), {}, {}},
    };
    // Nine more rows make twelve, enough to scroll. For i = 0: ART10, quantity 1, 10,00 €,
    // 01/05/2026, box unticked. The "0%1" day stays two digits only while i + 1 is at most 9.
    for (int i = 0; i < 9; ++i)
        d->Lignes << QStringList{QStringLiteral("ART%1").arg(i + 10), QStringLiteral("Article d'essai %1").arg(i + 1),
                                 QString::number(i + 1), QStringLiteral("%1,00 €").arg(10 * (i + 1)),
                                 QStringLiteral("N"), QStringLiteral("0%1/05/2026").arg(i + 1),
                                 QString::number(i % 2), {}};
    auto vide = std::make_shared<TxDonneesPlanche>();
    auto court = std::make_shared<TxDonneesPlanche>();
    // A copy of the first three rows, shared by the ghost-row table and the refused-value table;
    // the refusal keeps either from seeing a change.
    court->Lignes = d->Lignes.mid(0, 3);

    TZov_Tableau* t1 = Tableau(vue, vide, 16, 16, 440, 110);
    t1->SetMessageVide(QStringLiteral("Aucune ligne : « Ajouter » en crée une."));
    TZov_Tableau* t2 = Tableau(vue, court, 476, 16, 440, 160);
    t2->SetLignesFantomes(true);
    TZov_Tableau* t3 = Tableau(vue, d, 16, 200, 900, 190);
    TZov_Tableau* t4 = Tableau(vue, court, 16, 410, 900, 150);
    return [vue, t2, t3, t4, vivant] {
        (void)vivant;
        // At normal scale the table shrinks from 900 to 600 while its columns add up to 940, which
        // leaves plenty to scroll sideways.
        t3->resize(t3->width() / 3 * 2, t3->height());
        t3->AllerA(4, 2, false);
        // Moving to the cell may open its editor; giving it up leaves plain cells to look at. The
        // scroll comes last so that the move cannot undo it.
        t3->AbandonnerSaisie();
        t3->DefilerXVers(vue->Echelle(160));
        t2->AllerA(1, 0, false);
        t4->AllerA(0, 0, false);
        // The cell must be current before its text is set. Validating then runs the write
        // callback, which refuses the 13 characters.
        t4->SetTexteSaisi(QStringLiteral("PLAQUETTES-AV"));
        t4->ValiderSaisie();
    };
}

const bool Inscrite = InscrirePlanche(QStringLiteral("tableau"), QSize(940, 580), PlancheTableau);

std::function<void()> PlancheNombreRefuse(TxVue* vue, bool vivant)
{
    auto d = std::make_shared<TxDonneesPlanche>();
    d->Lignes = {{QStringLiteral("PLAQ-AV"), QStringLiteral("Plaquettes de frein avant"), QStringLiteral("2"),
                  QStringLiteral("48,90 €"), QStringLiteral("N"), QStringLiteral("12/03/2026"), QStringLiteral("1"), {}},
                 {QStringLiteral("HUILE5W"), QStringLiteral("Huile moteur 5W30 (bidon 5 l)"), QStringLiteral("1,5"),
                  QStringLiteral("39,50 €"), QStringLiteral("N"), QStringLiteral("12/03/2026"), QStringLiteral("0"), {}}};
    TZov_Tableau* t = Tableau(vue, d, 16, 16, 900, 150);
    return [vue, t, vivant] {
        t->AllerA(1, 2, false);
        // Keys are sent one by one, as from a keyboard, so the cell judges each character: "2,5"
        // is a number and the "x" is what gets refused. Row 1, column 2 is the quantity "1,5".
        QTest::keyClicks(t->Editeur(), QStringLiteral("2,5x"));
        // Lets the events caused by the typing run, so the tooltip is up before it is copied.
        QCoreApplication::processEvents();
        // In live use the tooltip stays on screen for the person watching.
        if (vivant)
            return;
        // The tooltip is a window apart from the view, so it is copied into the sheet, then hidden
        // because its single instance is shared with other sheets.
        CopierFenetre(vue, TxInfobulle::Instance());
        TxInfobulle::Instance()->Cacher();
    };
}

const bool InscriteRefus = InscrirePlanche(QStringLiteral("tableau-nombre-refuse"), QSize(940, 240), PlancheNombreRefuse);

} // namespace galerie_planche_tableau

} // namespace zov::test
