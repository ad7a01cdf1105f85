#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Sections.h"

#include <QApplication>
#include <QDialog>

#include <QHash>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

void Souris(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons boutons)
{
    QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton, boutons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Every page of a form is reached by keyboard: Ctrl+PgDown and Ctrl+PgUp
// from any field of the view, the header's as the pages', round the ends
// past a hidden page, the keyboard in the page's first field; a refused
// field on a page not shown brings its page forward and takes the keyboard.
TEST(Sections, ChaquePageSeJointAuClavierEtUnRefusMontreLaSienne)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre(700, 500);
    TxVue* vue = fenetre.Vue();
    auto* entete = new TZov_Champ(vue);
    entete->setGeometry(10, 10, 200, 60);
    auto* s = new TZov_Sections(vue);
    s->setGeometry(0, 80, 700, 400);
    QVector<TZov_Champ*> champs;
    for (const char* cle : {"GENERAL", "ADRESSES", "CACHEE", "NOTE"}) {
        auto* page = new QWidget;
        auto* c = new TZov_Champ(page);
        c->setGeometry(10, 10, 200, 60);
        c->SetTitre(QString::fromLatin1(cle));
        champs << c;
        s->Ajouter(QString::fromLatin1(cle), QString::fromLatin1(cle), page);
    }
    s->Montrer(QStringLiteral("CACHEE"), false);
    entete->show();
    s->show();
    QApplication::setActiveWindow(&fenetre);
    entete->Focaliser();
    const auto presser = [](int touche) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(touche), Qt::ControlModifier);
    };
    const struct {
        int Touche;
        const char* Page;
        int Champ;
    } pas[] = {{Qt::Key_PageDown, "ADRESSES", 1}, {Qt::Key_PageDown, "NOTE", 3}, {Qt::Key_PageDown, "GENERAL", 0},
               {Qt::Key_PageUp, "NOTE", 3},       {Qt::Key_PageUp, "ADRESSES", 1}};
    for (const auto& p : pas) {
        SCOPED_TRACE(p.Page);
        ASSERT_TRUE(QApplication::focusWidget());
        presser(p.Touche);
        EXPECT_EQ(s->CleActive(), QString::fromLatin1(p.Page));
        EXPECT_TRUE(champs[p.Champ]->isAncestorOf(QApplication::focusWidget()));
    }
    // A refusal of the first page's field while the last one shows.
    s->Activer(QStringLiteral("NOTE"));
    champs[0]->Refuser(QStringLiteral("Nom attendu"));
    int boites = 0;
    SurMontrerModal = [&boites](QDialog*) {
        ++boites;
        return int(mrOk);
    };
    MontrerRefusChamp(champs[0]);
    SurMontrerModal = nullptr;
    EXPECT_EQ(s->CleActive(), QStringLiteral("GENERAL"));
    EXPECT_TRUE(champs[0]->isAncestorOf(QApplication::focusWidget()));
    EXPECT_LE(boites, 1);
}

// Alt + the underlined letter of a title shows its page, the keyboard in its
// first field, from any field of the view: the letters are the titles'
// initials first, never one that another Alt+letter of the window holds
// (a button's, a label's, a shortcut's), one per title; the titles keep
// their text and no ampersand is ever painted or told.
TEST(Sections, ChaquePageSeJointParAltEtLaLettreSoulignee)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre(900, 500);
    TxVue* vue = fenetre.Vue();
    auto* entete = new TZov_Champ(vue);
    entete->setGeometry(10, 10, 200, 60);
    // Alt+G and Alt+A are someone else's: a button's mnemonic, a shortcut.
    auto* garder = new QPushButton(QStringLiteral("&Garder"), vue);
    garder->setGeometry(220, 10, 100, 30);
    auto* autre = new QShortcut(QKeySequence(Qt::AltModifier | Qt::Key_A), vue);
    autre->setContext(Qt::WidgetWithChildrenShortcut);
    auto* s = new TZov_Sections(vue);
    s->setGeometry(0, 80, 900, 400);
    const struct {
        const char* Cle;
        const char* Titre;
        char Lettre;
    } cas[] = {{"GENERAL", "Général", 'E'},
               {"ADRESSES", "Adresses de facturation", 'D'},
               {"CONDITIONS", "Conditions & remises", 'C'},
               {"NOTE", "Note", 'N'},
               {"NOUVELLE", "Nouvelle note", 'O'},
               {"ECHEANCES", "Échéances", 'H'}};
    QVector<TZov_Champ*> champs;
    for (const auto& c : cas) {
        auto* page = new QWidget;
        auto* champ = new TZov_Champ(page);
        champ->setGeometry(10, 10, 200, 60);
        champs << champ;
        s->Ajouter(QString::fromLatin1(c.Cle), QString::fromUtf8(c.Titre), page);
    }
    QStringList coupes;
    DefinirSurTexteCoupe([&](const QPainter&, const QString& texte, const QRect&) { coupes << texte; });
    entete->show();
    garder->show();
    s->show();
    QApplication::setActiveWindow(&fenetre);
    Capture(s);
    for (int i = 0; i < int(std::size(cas)); ++i) {
        SCOPED_TRACE(cas[i].Cle);
        EXPECT_EQ(s->Lettre(i), QChar(cas[i].Lettre));
        EXPECT_EQ(s->GetRubrique(i).Libelle, QString::fromUtf8(cas[i].Titre));
    }
    // Every Alt+letter of the view once.
    QHash<QChar, QString> tenants;
    for (const TxLettreAlt& l : LettresAlt(vue)) {
        EXPECT_FALSE(tenants.contains(l.Lettre)) << qPrintable(QString(l.Lettre) + u' ' + tenants.value(l.Lettre) + u'/' + l.Nom);
        tenants.insert(l.Lettre, l.Nom);
    }
    EXPECT_EQ(tenants.size(), int(std::size(cas)) + 2);
    // From the header, then from a page's field, in any order.
    entete->Focaliser();
    for (int i : {3, 0, 5, 2, 1, 4}) {
        SCOPED_TRACE(cas[i].Cle);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_A + (cas[i].Lettre - 'A')), Qt::AltModifier);
        EXPECT_EQ(s->CleActive(), QString::fromLatin1(cas[i].Cle));
        EXPECT_TRUE(champs[i]->isAncestorOf(QApplication::focusWidget()));
    }
    // Squeezed to ellipses, the titles are told cut as they show.
    s->resize(200, 400);
    Capture(s);
    DefinirSurTexteCoupe(nullptr);
    EXPECT_FALSE(coupes.isEmpty());
    QStringList titres;
    for (const auto& c : cas)
        titres << QString::fromUtf8(c.Titre);
    for (const QString& t : coupes)
        EXPECT_TRUE(titres.contains(t)) << qPrintable(t);
    // A title renamed keeps a free letter.
    s->Renommer(QStringLiteral("NOTE"), QStringLiteral("Garanties"));
    EXPECT_EQ(s->Lettre(3), QChar(u'R'));
}

TEST(Sections, BandeauEtPages)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* s = new TZov_Sections(fenetre.Vue());
    s->resize(600, 300);
    int changements = 0;
    s->OnChangement = [&](QObject*) { ++changements; };
    auto* general = new QWidget;
    auto* notes = new QWidget;
    auto* prix = new QWidget;
    s->Ajouter(QStringLiteral("GENERAL"), QStringLiteral("Général"), general);
    s->show();
    EXPECT_EQ(s->HauteurBandeau(), 0);
    EXPECT_EQ(general->geometry(), QRect(0, 0, 600, 300));
    EXPECT_TRUE(general->isVisible());
    EXPECT_EQ(changements, 1);
    s->Ajouter(QStringLiteral("NOTES"), QStringLiteral("Notes"), notes, 0xE70F);
    s->Ajouter(QStringLiteral("PRIX"), QStringLiteral("Prix"), prix);
    EXPECT_EQ(s->HauteurBandeau(), 30);
    EXPECT_EQ(general->geometry(), QRect(0, 30, 600, 270));
    EXPECT_FALSE(notes->isVisible());
    // Keys go by index; a click on a tab activates it.
    s->setFocus();
    QTest::keyClick(s, Qt::Key_End);
    EXPECT_EQ(s->CleActive(), QStringLiteral("PRIX"));
    QTest::keyClick(s, Qt::Key_Left);
    EXPECT_EQ(s->IndexActif(), 1);
    EXPECT_TRUE(notes->isVisible());
    Capture(s);
    QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, s->GetRubrique(0).Zone.center());
    EXPECT_EQ(s->IndexActif(), 0);
    // Hiding the active section: the first visible one, with the event.
    changements = 0;
    s->Montrer(QStringLiteral("general"), false);
    EXPECT_EQ(s->IndexActif(), 1);
    EXPECT_EQ(changements, 1);
    EXPECT_FALSE(general->isVisible());
    s->Montrer(QStringLiteral("NOTES"), false);
    s->Montrer(QStringLiteral("PRIX"), false);
    EXPECT_EQ(s->IndexActif(), 2) << "none visible: the index stays";
    EXPECT_FALSE(prix->isVisible());
    s->Montrer(QStringLiteral("PRIX"), true);
    changements = 0;
    s->SetIndexActif(5);
    EXPECT_EQ(changements, 0);
    s->SetIndexActif(-1);
    EXPECT_EQ(changements, 1);
    EXPECT_FALSE(prix->isVisible());
    EXPECT_TRUE(s->GetRubrique(9).Zone.isNull());
    EXPECT_EQ(s->IndexDe(QStringLiteral("prix")), 2);
}

TEST(Sections, LibellesComprimes)
{
    TxEtatUi etat;
    TZov_Sections s;
    s.resize(200, 200);
    for (int i = 0; i < 5; ++i)
        s.Ajouter(QStringLiteral("C%1").arg(i), QStringLiteral("Une section au très long libellé %1").arg(i), nullptr, 0xE70F);
    Capture(&s);
    int droite = 0;
    for (int i = 0; i < 5; ++i) {
        const QRect z = s.GetRubrique(i).Zone;
        EXPECT_GE(z.width(), 24 + 8) << i;
        EXPECT_EQ(z.left(), droite);
        droite = z.left() + z.width();
    }
}

TEST(Barre, ReglerEtPouce)
{
    TxEtatUi etat;
    TZov_Barre b;
    EXPECT_EQ(b.width(), 14);
    EXPECT_TRUE(b.Regler(10, 0, 50));
    EXPECT_EQ(b.Page(), 1);
    EXPECT_EQ(b.Position(), 9);
    EXPECT_FALSE(b.Regler(3, 5, 2));
    EXPECT_EQ(b.Position(), 0);
    EXPECT_FALSE(b.Regler(-4, 1, 0));
    EXPECT_EQ(b.Total(), 0);
    b.resize(14, 100);
    b.Regler(1000, 10, 0);
    EXPECT_EQ(b.RectPouce().height(), 16);
    EXPECT_EQ(b.RectPouce().left(), 2);
    b.SetPosition(990);
    EXPECT_EQ(b.RectPouce().top() + b.RectPouce().height(), 100);
    b.SetPosition(5000);
    EXPECT_EQ(b.Position(), 990);
    EXPECT_EQ(TZov_Barre::Epaisseur(144), 21);
}

TEST(Barre, SeulLUtilisateurDeclencheOnChange)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* b = new TZov_Barre(fenetre.Vue());
    b->setGeometry(10, 10, 14, 200);
    b->show();
    int changes = 0;
    b->OnChange = [&](QObject*) { ++changes; };
    b->Regler(100, 10, 0);
    b->SetPosition(20);
    EXPECT_EQ(changes, 0);
    // Drag of the thumb by 45 px: 180 px of free length for 90 units, 22.5
    // rounded.
    const QPoint pouce = b->RectPouce().center();
    Souris(b, QEvent::MouseButtonPress, pouce, Qt::LeftButton);
    EXPECT_TRUE(b->Traine());
    Souris(b, QEvent::MouseMove, pouce + QPoint(0, 45), Qt::LeftButton);
    Souris(b, QEvent::MouseButtonRelease, pouce + QPoint(0, 45), Qt::NoButton);
    EXPECT_EQ(b->Position(), 43);
    EXPECT_GE(changes, 1);
    // A press on the track below the thumb moves a page.
    changes = 0;
    Souris(b, QEvent::MouseButtonPress, QPoint(7, 195), Qt::LeftButton);
    Souris(b, QEvent::MouseButtonRelease, QPoint(7, 195), Qt::NoButton);
    EXPECT_EQ(b->Position(), 53);
    EXPECT_EQ(changes, 1);
    // The bar is painted: thumb in the strong border colour on the track.
    const QImage image = Capture(b);
    const QRect r = b->RectPouce();
    EXPECT_TRUE(Proche(Pixel(image, r.center().x(), r.center().y()), Couleurs().BordureForte, 4));
    EXPECT_TRUE(Proche(Pixel(image, 7, r.top() > 20 ? 5 : 195), Couleurs().SurfaceSurvol, 4));
}

TEST(Liste, BarreAuDebordement)
{
    TxEtatUi etat;
    for (int dpi : {96, 144}) {
        ForcerPixelsParPouce(dpi);
        TxFenetreEssai fenetre;
        auto* l = new TZov_Liste(fenetre.Vue());
        l->setGeometry(10, 10, 200, 150);
        l->show();
        l->addItems({QStringLiteral("Un"), QStringLiteral("Deux"), QStringLiteral("Trois")});
        EXPECT_FALSE(l->Barre()->isVisible());
        for (int i = 0; i < 30; ++i)
            l->addItem(QStringLiteral("Élément %1").arg(i));
        ASSERT_TRUE(l->Barre()->isVisible()) << dpi;
        const QRect client = l->viewport()->geometry();
        EXPECT_EQ(l->Barre()->width(), dpi == 96 ? 14 : 21);
        EXPECT_EQ(l->Barre()->geometry().right(), client.right());
        EXPECT_EQ(l->Barre()->Total(), 33);
        // The wheel and the bar move the list; the bar follows.
        QWheelEvent molette(QPointF(20, 20), l->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(l->viewport(), &molette);
        EXPECT_EQ(l->verticalScrollBar()->value(), 3);
        EXPECT_EQ(l->Barre()->Position(), 3);
        l->scrollToBottom();
        EXPECT_EQ(l->Barre()->Position(), l->Barre()->Total() - l->Barre()->Page());
        l->clear();
        EXPECT_FALSE(l->Barre()->isVisible());
    }
}

TEST(Barre, SuitUnEditeurDeTexte)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* simple = new QPlainTextEdit(fenetre.Vue());
    auto* riche = new QTextEdit(fenetre.Vue());
    TZov_Barre barre;
    EXPECT_FALSE(barre.ReglerSurTexte(simple, 16)) << "no window yet";
    QStringList lignes;
    for (int i = 0; i < 100; ++i)
        lignes << QStringLiteral("Ligne %1").arg(i);
    for (QAbstractScrollArea* e : {static_cast<QAbstractScrollArea*>(simple), static_cast<QAbstractScrollArea*>(riche)}) {
        e->setGeometry(0, 0, 300, 200);
        e->show();
    }
    simple->setPlainText(lignes.join(u'\n'));
    riche->setPlainText(lignes.join(u'\n'));
    for (QAbstractScrollArea* e : {static_cast<QAbstractScrollArea*>(simple), static_cast<QAbstractScrollArea*>(riche)}) {
        const int h = e->fontMetrics().lineSpacing();
        EXPECT_TRUE(barre.ReglerSurTexte(e, h));
        EXPECT_GE(barre.Total(), 100);
        EXPECT_LE(barre.Total(), 102);
        EXPECT_EQ(barre.Page(), e->viewport()->height() / h);
        EXPECT_EQ(barre.Position(), 0);
        DefilerALaLigne(e, 40, h);
        barre.ReglerSurTexte(e, h);
        EXPECT_EQ(barre.Position(), 40);
    }
    simple->setPlainText(QStringLiteral("Court"));
    EXPECT_FALSE(barre.ReglerSurTexte(simple, simple->fontMetrics().lineSpacing()));
    EXPECT_TRUE(MessageDeplacantTexte(QEvent::Resize));
    EXPECT_TRUE(MessageDeplacantTexte(QEvent::Wheel));
    EXPECT_FALSE(MessageDeplacantTexte(QEvent::Paint));
}

} // namespace

namespace {

TEST(Liste, SuitLeTheme)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* l = new TZov_Liste(fenetre.Vue());
    l->show();
    ChoisirTheme(2);
    MajThemeFenetres();
    EXPECT_EQ(DeQColor(l->palette().color(QPalette::Base)), Couleurs().Surface);
    EXPECT_EQ(DeQColor(l->palette().color(QPalette::Text)), Couleurs().Texte);
}

// While it is destroyed, its model and scroll bars signal once more (the
// model resets as Qt deletes it): the list, half gone, must no longer
// follow them, or it reads its deleted bar and scroll bars.
TEST(Liste, DetruiteNeSuitPlusSonModele)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* l = new TZov_Liste(fenetre.Vue());
    l->resize(200, 100);
    for (int i = 0; i < 40; ++i)
        l->addItem(QStringLiteral("Ligne %1").arg(i));
    l->show();
    QAbstractItemModel* modele = l->model();
    int remises = 0, suivies = 0;
    QObject::connect(modele, &QAbstractItemModel::modelReset, [&] {
        ++remises;
        if (QObject::disconnect(modele, &QAbstractItemModel::modelReset, l, nullptr))
            ++suivies;
    });
    delete l;
    EXPECT_EQ(remises, 1);
    EXPECT_EQ(suivies, 0);
}

} // namespace
