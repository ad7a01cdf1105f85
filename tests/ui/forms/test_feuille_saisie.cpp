// Typing in the document-lines sheet, in the test window with a recording
// owner that accepts, changes or refuses values: moving from cell to cell,
// the order of the owner's events, the number keys, proposals and searches,
// refusals, deleting and undoing, the line clipboard between two sheets,
// line kinds and moves, the mouse, and the read-only sheet.
#include "core/Rtf.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Popups.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Infobulle.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

enum { REF, LIB, QTE, UNITE, PU, TOTAL };

// REF (search), LIB (formatted, search), QTE, UNITE (list), PU, TOTAL (computed).
QVector<TxColonneFeuille> Colonnes()
{
    TxColonneFeuille ref = ColonneFeuille(QStringLiteral("REF"), QStringLiteral("Réf"), 90, cfTexte);
    ref.Recherche = true;
    TxColonneFeuille lib = ColonneFeuille(QStringLiteral("LIB"), QStringLiteral("Désignation"), 0, cfTexteRiche);
    lib.Recherche = true;
    TxColonneFeuille unite = ColonneFeuille(QStringLiteral("UNITE"), QStringLiteral("Unité"), 60, cfListe);
    unite.Elements = {{QStringLiteral("H"), QStringLiteral("Heure"), 0, {}}, {QStringLiteral("U"), QStringLiteral("Pièce"), 0, {}}};
    TxColonneFeuille total = ColonneFeuille(QStringLiteral("TOTAL"), QStringLiteral("Total"), 80, cfFige);
    total.Total = true;
    return {ref, lib, ColonneFeuille(QStringLiteral("QTE"), QStringLiteral("Qté"), 60, cfNombre), unite,
            ColonneFeuille(QStringLiteral("PU"), QStringLiteral("PU"), 80, cfNombre), total};
}

TxLigneFeuille LigneSaisie(const QStringList& cellules, TxTypeLigneFeuille type = lfNormale, int niveau = 0, int64_t donnee = 0)
{
    TxLigneFeuille l;
    l.Cellules = cellules;
    l.TypeLigne = type;
    l.Niveau = niveau;
    l.Donnee = donnee;
    return l;
}

QString RtfDeux(const QString& a, const QString& b)
{
    QTextDocument doc;
    QTextCursor cur(&doc);
    cur.insertText(a);
    cur.insertBlock();
    cur.insertText(b);
    return EcrireDocumentRtf(doc);
}

bool ToutEnGras(const QString& rtf)
{
    QTextDocument doc;
    LireDocumentRtf(rtf, doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() < QFont::DemiBold)
                return false;
    return !doc.isEmpty();
}

// Notes the owner's events in order; refuses, changes or accepts values.
struct TxProprietaire {
    QStringList Evenements;
    std::function<QString(int ligne, int c, const QString& valeur)> Refus;
    std::function<QString(const QString& valeur)> Changer;
    QStringList Protegees; // references of protected lines
    void Brancher(TZov_Feuille* f)
    {
        f->OnEcrireCellule = [this, f](QObject*, int l, int c, QString& v, QString& message) {
            Evenements << QStringLiteral("ecrire %1,%2=%3 courante %4").arg(l).arg(c).arg(v).arg(f->LigneCourante());
            message = Refus ? Refus(l, c, v) : QString();
            if (!message.isEmpty())
                return false;
            if (Changer)
                v = Changer(v);
            return true;
        };
        f->OnModifiee = [this](QObject*) { Evenements << QStringLiteral("modifiee"); };
        f->OnLignesChangees = [this](QObject*) { Evenements << QStringLiteral("lignes"); };
        f->OnLigneChangee = [this, f](QObject*, int l) {
            Evenements << QStringLiteral("ligne %1 edition %2").arg(l).arg(int(f->EnEdition()));
        };
        f->OnProposer = [this](QObject*, int l, int c, const QString& t) {
            Evenements << QStringLiteral("proposer %1,%2=%3").arg(l).arg(c).arg(t);
            if (t.contains(u'z'))
                return QVector<TxCodeLibelle>();
            return QVector<TxCodeLibelle>{{QStringLiteral("FILTRE-1"), QStringLiteral("Filtre à huile"), 0, {}},
                                          {QStringLiteral("FILTRE-2"), QStringLiteral("Filtre à air"), 0, {}}};
        };
        f->OnRecherche = [this, f](QObject*, int l, int c, const QString& t) {
            Evenements << QStringLiteral("recherche %1,%2=%3 edition %4").arg(l).arg(c).arg(t).arg(int(f->EnEdition()));
        };
        f->OnPropositionChoisie = [this, f](QObject*, int l, int c, const TxCodeLibelle& p) {
            Evenements << QStringLiteral("proposition %1,%2=%3 edition %4").arg(l).arg(c).arg(p.Code).arg(int(f->EnEdition()));
        };
        f->OnTarif = [this](QObject*, int l) { Evenements << QStringLiteral("tarif %1").arg(l); };
        f->OnAnnuler = [this](QObject*) { Evenements << QStringLiteral("annuler"); };
        f->OnColonnesChangees = [this](QObject*) { Evenements << QStringLiteral("colonnes"); };
        f->OnLigneProtegee = [this, f](QObject*, int l, QString& raison) {
            if (!Protegees.contains(f->Cellule(l, REF)))
                return false;
            raison = QStringLiteral("Ligne facturée");
            return true;
        };
    }
    // The events without those of one kind.
    QStringList Sans(const QString& debut) const
    {
        QStringList r;
        for (const QString& e : Evenements)
            if (!e.startsWith(debut))
                r << e;
        return r;
    }
};

class FeuilleSaisie : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    TZov_Feuille* FF = nullptr;
    TxProprietaire FProprio;

    void Monter(const QVector<TxLigneFeuille>& lignes, int hauteur = 460)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(760, hauteur + 40);
        FF = new TZov_Feuille(FFenetre->Vue());
        FF->setGeometry(10, 10, 720, hauteur);
        FF->OnTexteFige = [](QObject*, int, int) { return QString(); };
        FF->DefinirColonnes(Colonnes());
        FF->PoserLignes(lignes);
        FProprio.Brancher(FF);
        FF->show();
        QCoreApplication::processEvents();
        FF->setFocus();
    }
    QWidget* Cible() const
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : FF;
    }
    void Cle(int touche, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(Cible(), Qt::Key(touche), m); }
    void Ecrire(const QString& t) { QTest::keyClicks(Cible(), t); }
    void Souris(QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons boutons,
                Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(p), FF->mapToGlobal(QPointF(p)), b, boutons, m);
        QCoreApplication::sendEvent(FF, &e);
    }
    void Clic(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        Souris(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, m);
        Souris(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, m);
    }
    QPoint Flanc(int ligne) { return FF->RectDuFlanc(ligne).center(); }
    QStringList Refs(int n)
    {
        QStringList r;
        for (int i = 0; i < n; ++i)
            r << FF->Cellule(i, REF);
        return r;
    }
};

QVector<TxLigneFeuille> Trois()
{
    return {LigneSaisie({QStringLiteral("R0"), QStringLiteral("Vidange"), QStringLiteral("1"), QStringLiteral("H"), QStringLiteral("60,00")}),
            LigneSaisie({QStringLiteral("R1"), QStringLiteral("Huile"), QStringLiteral("3"), QStringLiteral("U"), QStringLiteral("12,00")}),
            LigneSaisie({QStringLiteral("R2"), QStringLiteral("Filtre"), QStringLiteral("1"), QStringLiteral("U"), QStringLiteral("9,00")})};
}

TEST_F(FeuilleSaisie, TabulationFlechesGaucheDroite)
{
    Monter(Trois());
    EXPECT_EQ(FF->NbLignes(), 30);
    FF->AllerA(29, PU, false);
    ASSERT_TRUE(FF->EnEdition());
    EXPECT_EQ(QApplication::focusWidget(), FF->Editeur());
    Cle(Qt::Key_Tab);
    EXPECT_EQ(FF->LigneCourante(), 30);
    EXPECT_EQ(FF->ColonneCourante(), REF);
    EXPECT_TRUE(FF->EnEdition());
    EXPECT_EQ(FF->NbLignes(), 35);

    // Left in the first editable cell of line 0 stays in the text.
    FF->AllerA(0, REF, false);
    FF->SelectionnerSaisie(0, 0);
    EXPECT_FALSE(FF->Touche(Qt::Key_Left, Qt::NoModifier));
    Cle(Qt::Key_Left);
    EXPECT_EQ(FF->ColonneCourante(), REF);
    EXPECT_EQ(FF->LigneCourante(), 0);

    // At the start of a text elsewhere: the previous editable cell, across lines.
    FF->AllerA(1, REF, false);
    FF->SelectionnerSaisie(0, 0);
    Cle(Qt::Key_Left);
    EXPECT_EQ(FF->LigneCourante(), 0);
    EXPECT_EQ(FF->ColonneCourante(), PU);
    // Inside the text the caret moves; at its end Right goes on.
    FF->SelectionnerSaisie(1, 0);
    Cle(Qt::Key_Left);
    EXPECT_EQ(FF->ColonneCourante(), PU);
    FF->SelectionnerSaisie(5, 0);
    Cle(Qt::Key_Right);
    EXPECT_EQ(FF->LigneCourante(), 1);
    EXPECT_EQ(FF->ColonneCourante(), REF);
    Cle(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FF->LigneCourante(), 0);
    EXPECT_EQ(FF->ColonneCourante(), PU);
}

// Home and End first take the caret to that end of the cell's text, then,
// from there, to the line's first and last cells: a second Home, and a
// reference typed then lands in « Réf. »; Shift+Home stays in the text.
TEST_F(FeuilleSaisie, DebutEtFinVontAuxCellulesExtremesDeLaLigne)
{
    Monter(Trois());
    FF->AllerA(1, PU, false);
    FF->SelectionnerSaisie(3, 0);
    Cle(Qt::Key_Home);
    EXPECT_EQ(FF->ColonneCourante(), PU) << "the caret first";
    EXPECT_EQ(FF->Editeur()->cursorPosition(), 0);
    Cle(Qt::Key_Home);
    EXPECT_EQ(FF->LigneCourante(), 1);
    EXPECT_EQ(FF->ColonneCourante(), REF);
    EXPECT_TRUE(FF->EnEdition());
    FF->SelectionnerSaisie(FF->Editeur()->text().size(), 0);
    Cle(Qt::Key_End);
    EXPECT_EQ(FF->LigneCourante(), 1);
    EXPECT_EQ(FF->ColonneCourante(), PU);
    FF->SelectionnerSaisie(0, 0);
    Cle(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(FF->ColonneCourante(), PU);
}

TEST_F(FeuilleSaisie, HautBasAcrossTitreEtCurseurDuRiche)
{
    QVector<TxLigneFeuille> lignes = Trois();
    lignes[1] = LigneSaisie({{}, QStringLiteral("Entretien")}, lfTitre);
    lignes[0].Rtf = RtfDeux(QStringLiteral("Vidange"), QStringLiteral("et graissage"));
    Monter(lignes);
    FF->AllerA(2, QTE, false);
    Cle(Qt::Key_Up);
    EXPECT_EQ(FF->LigneCourante(), 1);
    EXPECT_EQ(FF->ColonneCourante(), LIB);
    Cle(Qt::Key_Down);
    EXPECT_EQ(FF->LigneCourante(), 2);
    EXPECT_EQ(FF->ColonneCourante(), QTE);

    // Up into a formatted designation: caret at its start; across or down: at its end.
    FF->AllerA(1, LIB, false);
    ASSERT_EQ(QApplication::focusWidget(), FF->Riche());
    Cle(Qt::Key_Up);
    ASSERT_EQ(FF->LigneCourante(), 0);
    ASSERT_EQ(FF->ColonneCourante(), LIB);
    EXPECT_EQ(FF->Riche()->textCursor().position(), 0);
    // Inside the text Down moves the caret, not the cell.
    Cle(Qt::Key_Down);
    EXPECT_EQ(FF->LigneCourante(), 0);
    // By Tab, chosen whole as every cell: a typed character replaces it; no
    // text tools over a choice the person did not make.
    FF->AllerA(0, REF, false);
    Cle(Qt::Key_Tab);
    ASSERT_EQ(FF->ColonneCourante(), LIB);
    const int fin = FF->Riche()->document()->characterCount() - 1;
    EXPECT_EQ(FF->Riche()->textCursor().selectionStart(), 0);
    EXPECT_EQ(FF->Riche()->textCursor().selectionEnd(), fin);
    EXPECT_FALSE(FF->PaletteVisible());
}

TEST_F(FeuilleSaisie, OrdreDesEvenementsEnQuittantUneCellule)
{
    QVector<TxLigneFeuille> lignes = Trois();
    lignes << LigneSaisie({}, lfSousTotal);
    Monter(lignes);
    FF->AllerA(0, QTE, false);
    FProprio.Evenements.clear();
    FProprio.Changer = [](const QString& v) { return v + QStringLiteral(",00"); };
    Ecrire(QStringLiteral("5"));
    Cle(Qt::Key_Down);
    EXPECT_EQ(FProprio.Evenements,
              (QStringList{QStringLiteral("ecrire 0,2=5 courante 0"), QStringLiteral("modifiee"),
                           QStringLiteral("ligne 1 edition 0")}));
    EXPECT_TRUE(FF->EnEdition());
    EXPECT_EQ(FF->Cellule(0, QTE), QStringLiteral("5,00"));

    // The same value: no write.
    FProprio.Evenements.clear();
    Cle(Qt::Key_Down);
    EXPECT_EQ(FProprio.Evenements, QStringList{QStringLiteral("ligne 2 edition 0")});

    // Bold only: the RTF is stored, OnModifiee alone.
    FF->AllerA(1, LIB, false);
    FProprio.Evenements.clear();
    FF->SelectionnerSaisie(0, 5);
    EXPECT_TRUE(FF->PaletteVisible());
    Cle(Qt::Key_B, Qt::ControlModifier);
    Cle(Qt::Key_Down);
    EXPECT_EQ(FProprio.Sans(QStringLiteral("ligne")), QStringList{QStringLiteral("modifiee")});
    EXPECT_EQ(FF->Cellule(1, LIB), QStringLiteral("Huile"));
    ASSERT_TRUE(EstRtf(FF->Lignes(1).Rtf));
    EXPECT_TRUE(ToutEnGras(FF->Lignes(1).Rtf));

    // A blank sub-total opens on its selected placeholder, which stores "".
    for (const QString& tape : {QString(), QStringLiteral("sous-total")}) {
        FF->AllerA(3, LIB, false);
        ASSERT_TRUE(FF->EnEdition());
        EXPECT_EQ(FF->TexteSaisi(), QStringLiteral("Sous-total"));
        EXPECT_EQ(FF->Riche()->textCursor().selectedText(), QStringLiteral("Sous-total"));
        FProprio.Evenements.clear();
        Ecrire(tape);
        Cle(Qt::Key_Tab);
        EXPECT_TRUE(FProprio.Sans(QStringLiteral("ligne")).filter(QStringLiteral("ecrire")).isEmpty()) << tape.toStdString();
        EXPECT_EQ(FF->Cellule(3, LIB), QString());
        EXPECT_EQ(FF->Lignes(3).Rtf, QString());
    }
}

TEST_F(FeuilleSaisie, TouchesDesCellulesNombre)
{
    Monter(Trois());
    struct TxCas {
        const char* Avant;
        int Curseur;
        const char* Tape;
        const char* Apres;
    };
    const TxCas cas[] = {
        {"", 0, "12.5", "12,5"},     {"12,5", 4, ",", "12,5"}, {"=12,5+3", 7, ",", "=12,5+3,"},
        {"", 0, "=", "="},           {"5", 1, "=", "5"},       {"=5", 0, "=", "=5"},
        {"", 0, "abc", ""},          {"2", 1, "*(3-1)/4", "2*(3-1)/4"},
    };
    for (const TxCas& c : cas) {
        FF->AllerA(0, QTE, false);
        FF->Editeur()->setText(QString::fromUtf8(c.Avant));
        FF->Editeur()->setCursorPosition(c.Curseur);
        Ecrire(QString::fromUtf8(c.Tape));
        EXPECT_EQ(FF->Editeur()->text(), QString::fromUtf8(c.Apres)) << c.Avant << " + " << c.Tape;
        FF->AbandonnerSaisie();
    }
    // Letters pass in a text cell; a calculation reaches the owner as typed.
    FF->AllerA(0, REF, false);
    Ecrire(QStringLiteral("ab"));
    EXPECT_EQ(FF->Editeur()->text(), QStringLiteral("ab"));
    FF->AllerA(0, QTE, false);
    FProprio.Evenements.clear();
    Ecrire(QStringLiteral("=2*3"));
    Cle(Qt::Key_Return);
    EXPECT_EQ(FProprio.Evenements.first(), QStringLiteral("ecrire 0,2==2*3 courante 0"));

    // Upper-case input and the maximum length of a text column.
    QVector<TxColonneFeuille> colonnes = Colonnes();
    colonnes[REF].Majuscules = true;
    colonnes[REF].LongueurMax = 5;
    FF->DefinirColonnes(colonnes);
    FF->AllerA(1, REF, false);
    EXPECT_EQ(FF->TexteSaisi(), QStringLiteral("R1"));
    FF->Editeur()->selectAll();
    Ecrire(QStringLiteral("abcdefg"));
    EXPECT_EQ(FF->TexteSaisi(), QStringLiteral("ABCDE"));
}

// A price cell reached by the keyboard shows its value selected: the first
// click in it keeps the selection, so « 6,5 » replaces « 0,0000 » instead of
// making 650,0000 of it; the next click places the caret, yet the untouched
// value is still replaced by what is typed; once edited, a second comma is
// refused aloud.
TEST_F(FeuilleSaisie, PremierClicDansUnPrixPrerempliLeRemplace)
{
    QVector<TxLigneFeuille> lignes = Trois();
    lignes[0].Cellules[PU] = QStringLiteral("0,0000");
    Monter(lignes);
    FF->AllerA(0, QTE, false);
    Cle(Qt::Key_Tab);
    Cle(Qt::Key_Tab);
    ASSERT_EQ(FF->ColonneCourante(), PU);
    ClicSouris(FF, FF->RectDeCellule(0, PU).center());
    QLineEdit* e = FF->Editeur();
    EXPECT_EQ(QApplication::focusWidget(), e);
    EXPECT_EQ(e->selectedText(), QStringLiteral("0,0000"));
    Ecrire(QStringLiteral("6,5"));
    EXPECT_EQ(e->text(), QStringLiteral("6,5"));
    Cle(Qt::Key_Return);
    EXPECT_EQ(FF->Cellule(0, PU), QStringLiteral("6,5"));

    FF->AllerA(0, PU, false);
    ClicSouris(FF, FF->RectDeCellule(0, PU).center());
    EXPECT_EQ(e->selectedText(), QStringLiteral("6,5"));
    ClicSouris(FF, FF->RectDeCellule(0, PU).center());
    EXPECT_FALSE(e->hasSelectedText());
    QTest::keyClick(e, Qt::Key_End);
    Ecrire(QStringLiteral("7,2"));
    EXPECT_EQ(e->text(), QStringLiteral("7,2"));
    Ecrire(QStringLiteral(","));
    EXPECT_EQ(e->text(), QStringLiteral("7,2"));
    EXPECT_EQ(FF->MessageCourant(), QStringLiteral("Ce nombre a déjà sa virgule."));
}

// A refused value comes back selected, as a cell reopened on it: after « La
// remise va de 0 à 100 % », a click into it and « 6,5 » give 6,5, never
// 6566,5. A double click takes the whole number, its comma included; a letter
// is refused aloud, in the sheet's message line and under the caret.
TEST_F(FeuilleSaisie, UnRefusRouvertEtUnDoubleClicPrennentLeNombreEntier)
{
    Monter(Trois());
    FProprio.Refus = [](int, int c, const QString& v) {
        return c == PU && v.toDouble() > 100 ? QStringLiteral("La remise va de 0 à 100 %") : QString();
    };
    FF->AllerA(1, PU, false);
    Ecrire(QStringLiteral("656"));
    Cle(Qt::Key_Tab);
    ASSERT_TRUE(FF->EnEdition());
    ASSERT_EQ(FF->ColonneCourante(), PU);
    EXPECT_EQ(FF->MessageCourant(), QStringLiteral("La remise va de 0 à 100 %"));
    QLineEdit* e = FF->Editeur();
    EXPECT_EQ(e->selectedText(), QStringLiteral("656"));
    ClicSouris(FF, FF->RectDeCellule(1, PU).center());
    EXPECT_EQ(e->selectedText(), QStringLiteral("656")) << "le clic garde la valeur refusée choisie";
    ClicSouris(FF, QPoint(FF->RectDeCellule(1, PU).left() + 6, FF->RectDeCellule(1, PU).center().y()));
    EXPECT_FALSE(e->hasSelectedText());
    Ecrire(QStringLiteral("6,5"));
    EXPECT_EQ(e->text(), QStringLiteral("6,5"));
    Cle(Qt::Key_Tab);
    EXPECT_EQ(FF->Cellule(1, PU), QStringLiteral("6,5"));
    FProprio.Refus = nullptr;

    // « 1,00 » double-clicked: the whole number, then replaced.
    FF->AllerA(2, QTE, false);
    FF->SetTexteSaisi(QStringLiteral("1,00"));
    Cle(Qt::Key_Tab);
    FF->AllerA(0, REF, false);
    QWidget* fenetre = FF->window();
    QTest::mouseDClick(fenetre->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       FF->mapTo(fenetre, FF->RectDeCellule(2, QTE).center()));
    QCoreApplication::processEvents();
    ASSERT_EQ(FF->ColonneCourante(), QTE);
    EXPECT_EQ(e->text(), QStringLiteral("1,00"));
    EXPECT_EQ(e->selectedText(), QStringLiteral("1,00"));
    Ecrire(QStringLiteral("6,5"));
    EXPECT_EQ(e->text(), QStringLiteral("6,5"));

    // A letter says why it is not taken, and the value stays.
    Ecrire(QStringLiteral("x"));
    EXPECT_EQ(e->text(), QStringLiteral("6,5"));
    EXPECT_EQ(FF->MessageCourant(), QStringLiteral("Cette case attend un nombre ou un calcul : des chiffres, une virgule, + - * / ( )."));
    EXPECT_TRUE(FF->MessageAlerte());
    ASSERT_TRUE(TxInfobulle::Instance()->isVisible());
    EXPECT_EQ(TxInfobulle::Instance()->Texte(), FF->MessageCourant());
    // The next key takes the hint away.
    Ecrire(QStringLiteral("0"));
    EXPECT_FALSE(TxInfobulle::Instance()->isVisible());
    EXPECT_EQ(e->text(), QStringLiteral("6,50"));
}

TEST_F(FeuilleSaisie, PropositionsEtRecherches)
{
    Monter(Trois());
    FF->AllerA(5, REF, false);
    FProprio.Evenements.clear();
    Ecrire(QStringLiteral("f"));
    EXPECT_TRUE(FProprio.Evenements.filter(QStringLiteral("proposer")).isEmpty());
    Ecrire(QStringLiteral("i"));
    EXPECT_EQ(FProprio.Evenements.filter(QStringLiteral("proposer")), QStringList{QStringLiteral("proposer 5,0=fi")});
    ASSERT_TRUE(FF->PopupPropositions()->Ouvert());
    Ecrire(QStringLiteral("z"));
    EXPECT_FALSE(FF->PopupPropositions()->Ouvert());

    // A plain search column: the chosen code is written and the next cell opens.
    FF->SetTexteSaisi(QStringLiteral("fi"));
    ASSERT_TRUE(FF->PopupPropositions()->Ouvert());
    Cle(Qt::Key_Down);
    FProprio.Evenements.clear();
    Cle(Qt::Key_Return);
    EXPECT_EQ(FProprio.Evenements.first(), QStringLiteral("ecrire 5,0=FILTRE-2 courante 5"));
    EXPECT_EQ(FF->Cellule(5, REF), QStringLiteral("FILTRE-2"));
    EXPECT_EQ(FF->ColonneCourante(), LIB);

    // The designation, a proposal pointed by the person: the typed text is
    // dropped, the event comes once the editor closed.
    FF->SetTexteSaisi(QStringLiteral("fi"));
    ASSERT_TRUE(FF->PopupPropositions()->Ouvert());
    Cle(Qt::Key_Down);
    Cle(Qt::Key_Up);
    FProprio.Evenements.clear();
    Cle(Qt::Key_Tab);
    EXPECT_FALSE(FF->EnEdition());
    EXPECT_TRUE(FProprio.Evenements.filter(QStringLiteral("proposition")).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(FProprio.Sans(QStringLiteral("ligne")), QStringList{QStringLiteral("proposition 5,1=FILTRE-1 edition 0")});
    EXPECT_EQ(FF->Cellule(5, LIB), QString());
    // The typing goes on in the cell the owner left the cursor on.
    EXPECT_TRUE(FF->EnEdition());
    EXPECT_EQ(FF->ColonneCourante(), LIB);
    EXPECT_EQ(QApplication::focusWidget(), FF->Riche());
    QCoreApplication::processEvents();
    EXPECT_EQ(FProprio.Evenements.filter(QStringLiteral("proposition")).size(), 1);

    // F4: the typed text, trimmed, and the edit dropped; nothing on a column without search.
    FF->AllerA(6, REF, false);
    FF->SetTexteSaisi(QStringLiteral("  abc "));
    FProprio.Evenements.clear();
    Cle(Qt::Key_F4);
    QCoreApplication::processEvents();
    EXPECT_EQ(FProprio.Evenements.filter(QStringLiteral("recherche")),
              QStringList{QStringLiteral("recherche 6,0=abc edition 0")});
    EXPECT_EQ(FF->Cellule(6, REF), QString());
    FF->AllerA(0, QTE, false);
    FProprio.Evenements.clear();
    Cle(Qt::Key_F4);
    QCoreApplication::processEvents();
    EXPECT_TRUE(FProprio.Evenements.filter(QStringLiteral("recherche")).isEmpty());

    // Typed only, and two proposals hold it: Tab writes what was typed, the
    // first proposal never taken unseen; a code typed whole takes its own.
    for (const auto& [tape, ecrit] : {std::pair{"fi", "fi"}, std::pair{"filtre-2", "FILTRE-2"}}) {
        FF->AllerA(6, REF, false);
        FF->SetTexteSaisi(QString::fromLatin1(tape));
        ASSERT_TRUE(FF->PopupPropositions()->Ouvert()) << tape;
        FProprio.Evenements.clear();
        Cle(Qt::Key_Tab);
        ASSERT_FALSE(FProprio.Evenements.isEmpty()) << tape;
        EXPECT_EQ(FProprio.Evenements.first(), QStringLiteral("ecrire 6,0=%1 courante 6").arg(QString::fromLatin1(ecrit))) << tape;
    }

    // F8 on a refused value raises no OnTarif; on an accepted one it does.
    FProprio.Refus = [](int, int c, const QString& v) {
        return c == PU && v.startsWith(u'-') ? QStringLiteral("Prix négatif") : QString();
    };
    FF->AllerA(0, PU, false);
    Ecrire(QStringLiteral("-5"));
    FProprio.Evenements.clear();
    Cle(Qt::Key_F8);
    EXPECT_TRUE(FProprio.Evenements.filter(QStringLiteral("tarif")).isEmpty());
    EXPECT_TRUE(FF->EnEdition());
    FF->Editeur()->setText(QStringLiteral("7"));
    Cle(Qt::Key_F8);
    EXPECT_EQ(FProprio.Evenements.filter(QStringLiteral("tarif")), QStringList{QStringLiteral("tarif 0")});
}

TEST_F(FeuilleSaisie, RefusGardeLEditeurSaufAuClic)
{
    Monter(Trois());
    FProprio.Refus = [](int, int c, const QString& v) {
        return c == PU && v.startsWith(u'-') ? QStringLiteral("Prix négatif") : QString();
    };
    FF->AllerA(1, PU, false);
    FF->Editeur()->selectAll();
    Ecrire(QStringLiteral("-5"));
    for (int touche : {int(Qt::Key_Return), int(Qt::Key_Tab), int(Qt::Key_Down), int(Qt::Key_Up), int(Qt::Key_Right)}) {
        Cle(touche);
        EXPECT_TRUE(FF->EnEdition()) << touche;
        EXPECT_EQ(FF->LigneCourante(), 1) << touche;
        EXPECT_EQ(FF->ColonneCourante(), PU) << touche;
        EXPECT_EQ(FF->MessageCourant(), QStringLiteral("Prix négatif"));
        EXPECT_TRUE(FF->MessageAlerte());
        EXPECT_EQ(QApplication::focusWidget(), FF->Editeur());
    }
    EXPECT_FALSE(FF->ValiderSaisie());
    Clic(FF->RectDeCellule(2, QTE).center());
    EXPECT_EQ(FF->MessageCourant(), QStringLiteral("Non retenu : Prix négatif"));
    EXPECT_TRUE(FF->MessageAlerte());
    EXPECT_EQ(FF->Cellule(1, PU), QStringLiteral("12,00"));
    EXPECT_EQ(FF->LigneCourante(), 2);
    EXPECT_EQ(FF->ColonneCourante(), QTE);

    // An exception of the owner reaches the caller, the cell unchanged, the editor open.
    FProprio.Refus = [](int, int, const QString&) -> QString { throw std::runtime_error("panne"); };
    Ecrire(QStringLiteral("8"));
    EXPECT_THROW(FF->ValiderSaisie(), std::runtime_error);
    EXPECT_TRUE(FF->EnEdition());
    EXPECT_EQ(FF->Cellule(2, QTE), QStringLiteral("1"));
    FProprio.Refus = nullptr;
    EXPECT_TRUE(FF->ValiderSaisie());
    EXPECT_EQ(FF->Cellule(2, QTE), QStringLiteral("8"));
}

TEST_F(FeuilleSaisie, SuppressionEtAnnulation)
{
    QVector<TxLigneFeuille> lignes = {LigneSaisie({QStringLiteral("A")}, lfNormale, 0, 10), LigneSaisie({QStringLiteral("B")}, lfNormale, 1, 11),
                                      LigneSaisie({QStringLiteral("C")}, lfNormale, 1, 12), LigneSaisie({QStringLiteral("D")}, lfNormale, 0, 13)};
    Monter(lignes);
    FF->AllerA(0, REF, false);
    Cle(Qt::Key_F10);
    EXPECT_EQ(Refs(2), (QStringList{QStringLiteral("D"), QString()}));
    EXPECT_EQ(FF->NbLignes(), 30);
    Cle(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Refs(5), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QString()}));
    EXPECT_EQ(FF->Lignes(2).Donnee, 12);
    EXPECT_EQ(FF->Lignes(1).Niveau, 1);
    EXPECT_EQ(FF->MessageCourant(), QStringLiteral("Lignes rendues."));
    EXPECT_FALSE(FF->MessageAlerte());
    EXPECT_FALSE(FF->PeutAnnulerSuppression());

    // Two deletions: undo gives back the second only.
    FF->SupprimerLignes(0, 0);
    FF->SupprimerLignes(0, 0);
    EXPECT_EQ(FF->Cellule(0, REF), QString());
    FF->AnnulerSuppression();
    EXPECT_EQ(Refs(2), (QStringList{QStringLiteral("D"), QString()}));

    // Lines reloaded by the owner: Ctrl+Z has nothing of the former content to give back.
    FF->SupprimerLignes(0, 0);
    FF->PoserLignes(lignes);
    FF->AllerA(0, REF, false);
    FProprio.Evenements.clear();
    Cle(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FProprio.Evenements, QStringList{QStringLiteral("annuler")});
    EXPECT_EQ(FF->Cellule(0, REF), QStringLiteral("A"));

    // The only line deleted leaves 30 blank lines.
    FF->PoserLignes({LigneSaisie({QStringLiteral("Seule")})});
    FF->AllerA(0, QTE, false);
    Cle(Qt::Key_F10);
    EXPECT_EQ(FF->NbLignes(), 30);
    EXPECT_EQ(FF->DerniereLigneUtile(), -1);
    EXPECT_EQ(FF->LigneCourante(), 0);

    // Several lines: a question when one is not blank, none for blank ones.
    FF->PoserLignes({LigneSaisie({}), LigneSaisie({}), LigneSaisie({QStringLiteral("X")}), LigneSaisie({})});
    QStringList questions;
    int reponse = mrNo;
    const auto avant = SurMontrerModal;
    SurMontrerModal = [&](QDialog* d) {
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            if (e->Texte().contains(u'?'))
                questions << e->Texte();
        return reponse;
    };
    FF->SelectionnerLignes(1, 3);
    FF->setFocus();
    Cle(Qt::Key_Delete);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Supprimer les lignes 2 à 4 ?")});
    EXPECT_EQ(FF->Cellule(2, REF), QStringLiteral("X"));
    reponse = mrYes;
    FF->SelectionnerLignes(1, 3);
    Cle(Qt::Key_F10);
    EXPECT_EQ(FF->DerniereLigneUtile(), -1);
    questions.clear();
    FF->SelectionnerLignes(10, 12);
    FF->setFocus();
    Cle(Qt::Key_Delete);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(FF->PeutAnnulerSuppression());
    SurMontrerModal = avant;

    // A protected line stops with its reason.
    FProprio.Protegees = {QStringLiteral("P")};
    FF->PoserLignes({LigneSaisie({QStringLiteral("A")}), LigneSaisie({QStringLiteral("P")}, lfNormale, 1)});
    FF->AllerA(0, QTE, false);
    Cle(Qt::Key_F10);
    EXPECT_EQ(Refs(2), (QStringList{QStringLiteral("A"), QStringLiteral("P")}));
    EXPECT_EQ(FF->MessageCourant(), QStringLiteral("Ligne facturée"));
    EXPECT_TRUE(FF->MessageAlerte());
    EXPECT_FALSE(FF->PeutAnnulerSuppression());
}

TEST_F(FeuilleSaisie, PressePapierEntreDeuxFeuilles)
{
    Monter({});
    auto* source = new TZov_Feuille(FFenetre->Vue());
    source->setGeometry(10, 10, 300, 200);
    source->DefinirColonnes({ColonneFeuille(QStringLiteral("A"), QStringLiteral("A"), 60, cfTexte),
                             ColonneFeuille(QStringLiteral("B"), QStringLiteral("B"), 60, cfTexte),
                             ColonneFeuille(QStringLiteral("C"), QStringLiteral("C"), 60, cfTexte)});
    TxLigneFeuille premiere = LigneSaisie({QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("c1")}, lfNormale, 0, 7);
    premiere.NonCompris = true;
    source->PoserLignes({premiere, LigneSaisie({QStringLiteral("a2"), QStringLiteral("b2"), QStringLiteral("c2")}, lfNormale, 1, 8)});
    source->SetLectureSeule(true);
    source->show();
    source->SelectionnerLignes(0, 1);
    source->setFocus();
    QTest::keyClick(source, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(TZov_Feuille::PressePapierNbLignes(), 2);
    EXPECT_EQ(source->Cellule(0, 0), QStringLiteral("a1"));

    auto* cible = new TZov_Feuille(FFenetre->Vue());
    cible->setGeometry(320, 10, 300, 200);
    cible->DefinirColonnes({ColonneFeuille(QStringLiteral("c"), QStringLiteral("c"), 60, cfTexte),
                            ColonneFeuille(QStringLiteral("A"), QStringLiteral("A"), 60, cfTexte)});
    cible->PoserLignes({LigneSaisie({QStringLiteral("x"), QStringLiteral("y")})});
    cible->show();
    cible->setFocus();
    for (int fois = 1; fois <= 2; ++fois) {
        QTest::keyClick(cible, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(cible->Lignes(0).Cellules, (QStringList{QStringLiteral("c1"), QStringLiteral("a1")})) << fois;
        EXPECT_EQ(cible->Lignes(1).Cellules, (QStringList{QStringLiteral("c2"), QStringLiteral("a2")})) << fois;
        EXPECT_EQ(cible->Lignes(0).Donnee, 0);
        EXPECT_TRUE(cible->Lignes(0).NonCompris);
        EXPECT_EQ(cible->Lignes(1).Niveau, 1);
        EXPECT_EQ(cible->SelectionDebut(), 0);
        EXPECT_EQ(cible->SelectionFin(), 1);
        EXPECT_EQ(cible->DerniereLigneUtile(), 2 * fois);
    }
    // Cutting copies then deletes, and the deletion can be undone.
    cible->SelectionnerLignes(4, 4);
    cible->setFocus();
    QTest::keyClick(cible, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(TZov_Feuille::PressePapierNbLignes(), 1);
    EXPECT_EQ(cible->DerniereLigneUtile(), 3);
    EXPECT_TRUE(cible->PeutAnnulerSuppression());
    cible->AnnulerSuppression();
    EXPECT_EQ(cible->Cellule(4, 0), QStringLiteral("x"));
    // Read-only: no paste, no cut.
    cible->SetLectureSeule(true);
    cible->CollerLignes();
    cible->CouperLignes();
    EXPECT_EQ(cible->DerniereLigneUtile(), 4);
}

TEST_F(FeuilleSaisie, TypesDeLignesDeplacementsEtCtrlZ)
{
    QVector<TxLigneFeuille> lignes = Trois();
    lignes[0].Rtf = RtfDeux(QStringLiteral("Vidange"), QStringLiteral("complète"));
    Monter(lignes);
    FF->AllerA(0, QTE, false);
    Cle(Qt::Key_T, Qt::ControlModifier);
    TxLigneFeuille l = FF->Lignes(0);
    EXPECT_EQ(l.TypeLigne, lfTitre);
    EXPECT_EQ(l.Cellules, (QStringList{QString(), QStringLiteral("Vidange"), QString(), QString(), QString(), QString()}));
    EXPECT_TRUE(ToutEnGras(l.Rtf));
    EXPECT_EQ(FF->ColonneCourante(), LIB);
    Cle(Qt::Key_T, Qt::ControlModifier);
    l = FF->Lignes(0);
    EXPECT_EQ(l.TypeLigne, lfNormale);
    EXPECT_EQ(l.Cellule(PU), QString());

    // Alt+Up on line 0 and Alt+Down on the last line do nothing.
    FProprio.Evenements.clear();
    FF->AllerA(0, REF, false);
    Cle(Qt::Key_Up, Qt::AltModifier);
    const int derniere = FF->NbLignes() - 1;
    FF->SelectionnerLignes(derniere, derniere);
    FF->setFocus();
    Cle(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(FProprio.Evenements.filter(QStringLiteral("lignes")).isEmpty());
    EXPECT_EQ(FF->NbLignes(), derniere + 1);
    // Alt+Down on line 1 carries the line and its typing.
    FF->AllerA(1, QTE, false);
    Cle(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Refs(3), (QStringList{QString(), QStringLiteral("R2"), QStringLiteral("R1")}));
    EXPECT_EQ(FF->LigneCourante(), 2);
    EXPECT_EQ(FF->ColonneCourante(), QTE);
    EXPECT_TRUE(FF->EnEdition());

    // Ctrl+Z: the editor's own while it holds a change, else the last deletion or OnAnnuler.
    FF->AllerA(1, REF, false);
    Ecrire(QStringLiteral("xyz"));
    FProprio.Evenements.clear();
    Cle(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(FF->Editeur()->text(), QStringLiteral("xyz"));
    EXPECT_TRUE(FProprio.Sans(QStringLiteral("proposer")).isEmpty());
    FF->AbandonnerSaisie();
    FF->AllerA(1, REF, false);
    Cle(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FProprio.Evenements.filter(QStringLiteral("annuler")), QStringList{QStringLiteral("annuler")});
    Cle(Qt::Key_F10);
    EXPECT_EQ(FF->Cellule(1, REF), QStringLiteral("R1"));
    Cle(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FF->Cellule(1, REF), QStringLiteral("R2"));
    EXPECT_EQ(FProprio.Evenements.filter(QStringLiteral("annuler")).size(), 1);

    // Flags toggle on the range, the editor left open.
    FF->AllerA(2, QTE, false);
    Cle(Qt::Key_E, Qt::ControlModifier);
    Cle(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(FF->Lignes(2).NonImprimable);
    EXPECT_TRUE(FF->Lignes(2).NonCompris);
    EXPECT_TRUE(FF->EnEdition());
}

TEST_F(FeuilleSaisie, SourisTraineesColonnesEtMolette)
{
    QVector<TxLigneFeuille> lignes;
    for (int i = 0; i < 60; ++i)
        lignes << LigneSaisie({QStringLiteral("L%1").arg(i)});
    Monter(lignes);
    // Lines 1..2 selected from the flank, with Shift.
    Clic(Flanc(1));
    Clic(Flanc(2), Qt::ShiftModifier);
    EXPECT_EQ(FF->SelectionDebut(), 1);
    EXPECT_EQ(FF->SelectionFin(), 2);
    auto trainer = [&](int y) {
        Souris(QEvent::MouseButtonPress, Flanc(1), Qt::LeftButton, Qt::LeftButton);
        const QPoint p(Flanc(1).x(), y);
        Souris(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        const int cible = FF->CibleLignes();
        Souris(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        return cible;
    };
    // On itself, or just below the block: nothing moves.
    EXPECT_EQ(trainer(FF->HautDeLigne(2) + 3), 2);
    EXPECT_EQ(trainer(FF->HautDeLigne(3) + 3), 3);
    EXPECT_EQ(Refs(4), (QStringList{QStringLiteral("L0"), QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")}));
    // Above line 0: the block moves up, still selected.
    EXPECT_EQ(trainer(FF->HautDeLigne(0) + 3), 0);
    EXPECT_EQ(Refs(4), (QStringList{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L0"), QStringLiteral("L3")}));
    EXPECT_EQ(FF->SelectionDebut(), 0);
    EXPECT_EQ(FF->SelectionFin(), 1);
    // A click on a selected line selects it alone.
    Clic(Flanc(1));
    EXPECT_EQ(FF->SelectionDebut(), 1);
    EXPECT_EQ(FF->SelectionFin(), 1);
    EXPECT_EQ(FF->LigneCourante(), 1);

    // No column narrower than 30 px by the mouse; OnColonnesChangees at the end.
    const int bord = FF->XColonne(QTE) + FF->LargeurColonne(QTE);
    int redim = -1;
    bool inverse = false;
    ASSERT_TRUE(FF->CibleRedimension(bord, redim, inverse));
    const QPoint haut(bord, FF->HauteurEnTete() / 2);
    const QPoint loin(bord + (inverse ? 400 : -400), haut.y());
    FProprio.Evenements.clear();
    Souris(QEvent::MouseButtonPress, haut, Qt::LeftButton, Qt::LeftButton);
    Souris(QEvent::MouseMove, loin, Qt::NoButton, Qt::LeftButton);
    Souris(QEvent::MouseButtonRelease, loin, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(FF->Colonnes()[redim].Largeur, 30);
    EXPECT_EQ(FProprio.Evenements.filter(QStringLiteral("colonnes")).size(), 1);

    // The first displayed column never moves; another one does.
    auto glisser = [&](int c, int x) {
        const QPoint depart(FF->XColonne(c) + 10, haut.y());
        Souris(QEvent::MouseButtonPress, depart, Qt::LeftButton, Qt::LeftButton);
        Souris(QEvent::MouseMove, QPoint(x, haut.y()), Qt::NoButton, Qt::LeftButton);
        const int cible = FF->CibleColonne();
        Souris(QEvent::MouseButtonRelease, QPoint(x, haut.y()), Qt::LeftButton, Qt::NoButton);
        return cible;
    };
    const QString ordre = FF->OrdreColonnes();
    EXPECT_EQ(glisser(REF, FF->XColonne(PU) + 10), -1);
    EXPECT_EQ(FF->OrdreColonnes(), ordre);
    EXPECT_EQ(glisser(PU, FF->XColonne(LIB) + 5), 1);
    EXPECT_EQ(FF->OrdreColonnes(), QStringLiteral("REF;PU;LIB;QTE;UNITE;TOTAL"));

    // A wheel notch scrolls 3 lines, never past the last.
    auto molette = [&](int delta) {
        QWheelEvent e(QPointF(200, 100), FF->mapToGlobal(QPointF(200, 100)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(FF, &e);
        EXPECT_TRUE(e.isAccepted());
    };
    EXPECT_EQ(FF->PremiereLigne(), 0);
    molette(-120);
    EXPECT_EQ(FF->PremiereLigne(), 3);
    molette(-60);
    EXPECT_EQ(FF->PremiereLigne(), 3);
    molette(-60);
    EXPECT_EQ(FF->PremiereLigne(), 6);
    molette(120);
    EXPECT_EQ(FF->PremiereLigne(), 3);
    for (int i = 0; i < 40; ++i)
        molette(-120);
    EXPECT_EQ(FF->PremiereLigne(), FF->NbLignes() - 1);

    // Escape clears the selected lines; then the sheet no longer wants it.
    FF->SelectionnerLignes(4, 6);
    FF->setFocus();
    EXPECT_TRUE(FF->VeutEchap());
    Cle(Qt::Key_Escape);
    EXPECT_EQ(FF->SelectionDebut(), -1);
    EXPECT_FALSE(FF->VeutEchap());

    // The keyboard's menu request: the line menu under the current line's flank box.
    FF->RendreVisible(0);
    FF->AllerA(1, QTE, false);
    QContextMenuEvent clavier(QContextMenuEvent::Keyboard, QPoint(0, 0));
    QCoreApplication::sendEvent(FF, &clavier);
    QMenu* menu = FF->MenuLignes();
    ASSERT_TRUE(menu->isVisible());
    const QRect boite = FF->RectDuFlanc(FF->LigneCourante());
    EXPECT_EQ(menu->pos(), FF->mapToGlobal(QPoint(boite.left(), boite.top() + boite.height())));
    EXPECT_FALSE(FF->EnEdition());
    menu->close();
    QCoreApplication::processEvents();
    // A right click in the flank selects the line and opens the menu.
    Souris(QEvent::MouseButtonPress, Flanc(4), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(FF->SelectionDebut(), 4);
    EXPECT_EQ(FF->SelectionFin(), 4);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(FeuilleSaisie, LectureSeule)
{
    Monter(Trois());
    FF->OnFiche = [this](QObject*, int l) { FProprio.Evenements << QStringLiteral("fiche %1").arg(l); };
    FF->AjouterCommandeMenu(QStringLiteral("Historique de l'article"), [](QObject*) {});
    FF->SetLectureSeule(true);
    FF->PoserCourante(0, REF);
    FF->setFocus();
    Cle(Qt::Key_Down);
    EXPECT_EQ(FF->LigneCourante(), 1);
    EXPECT_FALSE(FF->EnEdition());
    Cle(Qt::Key_Return);
    EXPECT_FALSE(FF->EnEdition());
    EXPECT_TRUE(FF->Touche(Qt::Key_F10, Qt::NoModifier));
    EXPECT_EQ(FF->DerniereLigneUtile(), 2);
    FF->SelectionnerLignes(0, 1);
    EXPECT_FALSE(FF->Touche(Qt::Key_Delete, Qt::NoModifier));
    Cle(Qt::Key_F7);
    EXPECT_EQ(FProprio.Evenements.filter(QStringLiteral("fiche")), QStringList{QStringLiteral("fiche 1")});

    FF->PreparerMenuLignes();
    QStringList actives;
    for (QAction* a : FF->MenuLignes()->actions())
        if (!a->isSeparator() && a->isEnabled() && a->isVisible())
            actives << a->text().section(u'\t', 0, 0);
    EXPECT_EQ(actives, (QStringList{QStringLiteral("Fiche de l'article"), QStringLiteral("Copier les lignes"),
                                    QStringLiteral("Historique de l'article")}));
    // Writable again, the line menu offers its commands.
    FF->SetLectureSeule(false);
    FF->PreparerMenuLignes();
    int nb = 0;
    for (QAction* a : FF->MenuLignes()->actions())
        nb += !a->isSeparator() && a->isEnabled() && a->isVisible() ? 1 : 0;
    // Réappliquer le tarif shows with OnTarif; Coller with lines in the clipboard.
    EXPECT_EQ(nb, 14 + (TZov_Feuille::PressePapierNbLignes() > 0 ? 1 : 0));
}

} // namespace

namespace {

TEST_F(FeuilleSaisie, OutilsDeTexteHauteurEtMenus)
{
    Monter(Trois());
    FF->OnProposer = nullptr;
    // Below the editor of line 0 (no room under the header), above it further down.
    FF->AllerA(0, LIB, false);
    FF->SelectionnerSaisie(0, 3);
    ASSERT_TRUE(FF->PaletteVisible());
    EXPECT_GT(FF->Palette()->y(), FF->Riche()->y());
    FF->AllerA(2, LIB, false);
    ASSERT_EQ(FF->RtfSaisi().isEmpty(), false);
    EXPECT_FALSE(FF->PaletteVisible());
    FF->SelectionnerSaisie(0, 5);
    ASSERT_TRUE(FF->PaletteVisible());
    EXPECT_LT(FF->Palette()->y(), FF->Riche()->y());
    EXPECT_GE(FF->Palette()->x(), FF->LargeurFlanc());

    auto format = [&] {
        QTextCursor c(FF->Riche()->document());
        c.setPosition(2);
        return c.charFormat();
    };
    FF->Appliquer(ofItalique);
    EXPECT_TRUE(format().fontItalic());
    EXPECT_TRUE(FF->Palette()->Enfonce(ofItalique));
    FF->Appliquer(ofItalique);
    EXPECT_FALSE(format().fontItalic());
    FF->Appliquer(ofCouleur, QStringLiteral("rouge"));
    EXPECT_EQ(format().foreground().color(), VersQColor(TableCouleurs()[2].Couleur));
    FF->Appliquer(ofCouleur, QStringLiteral("Fuchsia"));
    EXPECT_EQ(format().foreground().color(), VersQColor(TableCouleurs()[2].Couleur));
    for (const auto& [taille, attendue] : {std::pair{"14", 14.0}, std::pair{"5", 14.0}, std::pair{"73", 14.0},
                                           std::pair{"6", 6.0}, std::pair{"x", 6.0}}) {
        FF->Appliquer(ofTaille, QString::fromUtf8(taille));
        EXPECT_EQ(format().fontPointSize(), attendue) << taille;
    }
    FF->Appliquer(ofPolice, QStringLiteral("Verdana"));
    EXPECT_TRUE(format().fontFamilies().toStringList().contains(QStringLiteral("Verdana")));
    FF->Appliquer(ofPuces);
    EXPECT_NE(FF->Riche()->textCursor().currentList(), nullptr);
    FF->Appliquer(ofPuces);
    EXPECT_EQ(FF->Riche()->textCursor().currentList(), nullptr);
    // The line's own rich text goes back as RTF, the owner's values unchanged.
    FProprio.Evenements.clear();
    ASSERT_TRUE(FF->ValiderSaisie());
    EXPECT_EQ(FProprio.Evenements, QStringList{QStringLiteral("modifiee")});
    EXPECT_TRUE(EstRtf(FF->Lignes(2).Rtf));

    // The line grows while a long designation is typed, and shrinks again.
    FF->AllerA(1, LIB, false);
    const int avant = FF->HauteurLigne(1);
    for (int i = 0; i < 3; ++i)
        Cle(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_GT(FF->HauteurLigne(1), avant + 2 * 12);
    EXPECT_GE(FF->Riche()->height(), FF->HauteurLigne(1) - 8 - 1);
    for (int i = 0; i < 3; ++i)
        Cle(Qt::Key_Backspace);
    EXPECT_EQ(FF->HauteurLigne(1), avant);

    // The text menu: entries and tags, checks from the selection.
    FF->SelectionnerSaisie(0, 3);
    FF->Appliquer(ofGras);
    QMenu* menu = FF->PreparerMenuTexte(QPoint(-1, -1));
    QStringList libelles;
    for (QAction* a : menu->actions())
        if (a->data().toInt() >= 0 && !a->isSeparator())
            libelles << a->text() + (a->isChecked() ? QStringLiteral(" ✓") : QString());
    EXPECT_EQ(libelles.mid(0, 4), (QStringList{QStringLiteral("Gras\tCtrl+G ✓"), QStringLiteral("Italique\tCtrl+I"),
                                               QStringLiteral("Souligné\tCtrl+U"), QStringLiteral("Puces")}));
    EXPECT_EQ(FF->MenuPolice()->actions().size(), 6);
    EXPECT_EQ(FF->MenuTaille()->actions().size(), 9);
    ASSERT_EQ(FF->MenuCouleur()->actions().size(), 8);
    EXPECT_EQ(FF->MenuCouleur()->actions()[7]->data().toInt(), 307);
    FF->MenuCouleur()->actions()[5]->trigger();
    QTextCursor c(FF->Riche()->document());
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().foreground().color(), VersQColor(TableCouleurs()[5].Couleur));
    EXPECT_EQ(QApplication::focusWidget(), FF->Riche());
    // Ctrl+1 is swallowed, Ctrl+U underlines.
    EXPECT_TRUE(FF->Touche(Qt::Key_1, Qt::ControlModifier));
    Cle(Qt::Key_U, Qt::ControlModifier);
    c.setPosition(1);
    EXPECT_TRUE(c.charFormat().fontUnderline());
}

TEST_F(FeuilleSaisie, DemandesImbriqueesIgnorees)
{
    Monter(Trois());
    bool imbrique = false;
    FProprio.Refus = [&](int, int, const QString&) {
        // A move or a write asked while the owner checks the value does nothing.
        FF->AllerA(5, REF, false);
        imbrique = FF->ValiderSaisie();
        return QString();
    };
    FF->AllerA(0, QTE, false);
    Ecrire(QStringLiteral("4"));
    Cle(Qt::Key_Tab);
    EXPECT_TRUE(imbrique);
    EXPECT_EQ(FF->LigneCourante(), 0);
    EXPECT_EQ(FF->ColonneCourante(), UNITE);
    EXPECT_EQ(FF->Cellule(0, QTE), QStringLiteral("4"));
    EXPECT_EQ(FProprio.Evenements.filter(QStringLiteral("ecrire")).size(), 1);
    // The list editor: a chosen item is written at once.
    ASSERT_TRUE(FF->ListeEditeur()->isVisible());
    FProprio.Refus = nullptr;
    FProprio.Evenements.clear();
    FF->ListeEditeur()->ChoisirCode(QStringLiteral("U"));
    EXPECT_EQ(FF->Cellule(0, UNITE), QStringLiteral("U"));
    EXPECT_TRUE(FF->EnEdition());
    EXPECT_EQ(FF->TexteSaisi(), QStringLiteral("U"));
}

} // namespace
