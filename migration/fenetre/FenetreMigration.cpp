/*
 * Shows the migration as four fixed pages: old databases, target dossier, trial run, real run.
 * Lancer starts xReprendre on a worker thread, which posts its progress to the window and hands
 * its result to Finir on the window's thread. Two flags govern the rest: FEnCours blocks
 * navigation and closing during a run, and FEssaiReussi opens the real run only after a successful
 * trial. Montrer derives the state of the buttons from them, so it is called again after they
 * change.
 */
#include "migration/fenetre/FenetreMigration.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Types.h"
#include "migration/Source.h"
#include "migration/fenetre/DialoguesMigration.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Polices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>

namespace zov {

namespace {

constexpr int Largeur = 760;
constexpr int Hauteur = 560;
constexpr int HauteurEntete = 72;
constexpr int HauteurBas = 56;
// 560 - 72 - 56 leaves 432 pixels for a page; the fixed positions inside the pages have to stay
// within that height.
constexpr int HauteurPage = Hauteur - HauteurEntete - HauteurBas;

const QColor Fond(0xF6, 0xF8, 0xFA);
const QColor Marine(0x00, 0x20, 0x60);
const QColor GrisClair(0xE0, 0xE0, 0xE0);

const QString TitreFenetre = QStringLiteral("Zov Rorade Migration");
const QString Financier = QStringLiteral("FINANCE.mdb");
// More than a wording: Suivant lets the user leave page 1 only if the source label begins with
// this text, so InformationSource has to put it first.
const QString Trouvee = QStringLiteral("Base de gestion trouvée");

// The program draws its own fixed colours whatever the desktop's theme:
// one plain style for all its widgets.
QStyle* StyleFixe()
{
    // Created once and shared by the widgets. The factory returns null when it does not know the
    // style, so the callers test the result.
    static QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    return style;
}

QPalette PaletteFixe()
{
    QPalette p = StyleFixe() ? StyleFixe()->standardPalette() : QPalette();
    p.setColor(QPalette::Window, Fond);
    p.setColor(QPalette::WindowText, Qt::black);
    // Marks all the colours of the palette as set on purpose. Otherwise the roles not named here
    // could still be filled in from the application's palette, and the desktop's theme would show
    // through.
    p.setResolveMask(~QPalette::ResolveMask(0));
    return p;
}

QFont Police(const QString& face, int points, bool gras = false)
{
    // An empty substitute means that the face asked for is used under its own name.
    QFont f(SubstitutPolice(face).isEmpty() ? face : SubstitutPolice(face));
    f.setPointSize(points);
    f.setBold(gras);
    return f;
}

// Changes one colour and leaves the others alone. A Window colour is painted only on a widget that
// fills its own background, as the header does.
void Colorer(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

// The state line holds one line of text: a long state is drawn a little
// smaller rather than cut.
void DireEtat(QLabel* etat, const QString& texte)
{
    // Starts from the parent's font, not from the label's own, or a label shrunk for one long text
    // would stay small for the next short one. The size goes down point by point and stops at 8,
    // even if the text is still too wide.
    QFont f = etat->parentWidget() ? etat->parentWidget()->font() : etat->font();
    const int largeur = etat->width();
    while (f.pointSize() > 8 && QFontMetrics(f).horizontalAdvance(texte) > largeur)
        f.setPointSize(f.pointSize() - 1);
    etat->setFont(f);
    etat->setText(texte);
}

QPushButton* Bouton(QWidget* parent, const QString& texte, QRect ou)
{
    auto* b = new QPushButton(texte, parent);
    b->setGeometry(ou);
    // Enter in a field never presses a button behind the person's back.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The pages have to be built in their order of display, because NouvellePage gives each the next
// free number. The style and the first call of Montrer come last, as they need the widgets to
// exist.
TxFenetreMigration::TxFenetreMigration(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zov Rorade Migration - reprise de l'ancien logiciel Velcor"));
    // Setting the flags replaces the dialog's default ones, so each title bar element that should
    // remain is named.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(Largeur, Hauteur);
    setPalette(PaletteFixe());
    setAutoFillBackground(true);
    setFont(Police(QStringLiteral("Segoe UI"), 10));

    Entete = new QWidget(this);
    Entete->setGeometry(0, 0, Largeur, HauteurEntete);
    Entete->setAutoFillBackground(true);
    Colorer(Entete, QPalette::Window, Marine);
    auto* titre = new QLabel(TitreFenetre, Entete);
    titre->setFont(Police(QStringLiteral("Segoe UI"), 16, true));
    Colorer(titre, QPalette::WindowText, Qt::white);
    titre->setGeometry(24, 12, Largeur - 48, 30);
    auto* sousTitre = new QLabel(QStringLiteral("La reprise d'un dossier de l'ancien logiciel Velcor dans un dossier Zov Rorade neuf"), Entete);
    Colorer(sousTitre, QPalette::WindowText, GrisClair);
    sousTitre->setGeometry(24, 44, Largeur - 48, 22);

    // Page 1.
    QWidget* p1 = NouvellePage(QStringLiteral("1. Les bases de l'ancien logiciel"));
    Texte(p1, 60, QStringLiteral("Le dossier de gestion : celui qui contient GestMra.mdb (réparateur) ou GestAgt.mdb (agent), avec Biblio.mdb."));
    ChampGestion = ChampDossier(p1, 102, ParcourirGestion);
    Texte(p1, 150, QStringLiteral("Le dossier du financier, s'il y en a un : celui qui contient FINANCE.mdb. Sans lui, toutes les factures restent dues."));
    ChampFinancier = ChampDossier(p1, 192, ParcourirFinancier);
    EtiquetteSource = Texte(p1, 240, QString(), 120);
    Texte(p1, 370,
          QStringLiteral("Les bases d'origine ne sont jamais ouvertes : l'outil les copie, vérifie chaque copie, puis ne lit que les copies. "
                         "Fermez l'ancien logiciel sur tous les postes avant la reprise définitive."),
          60);
    // Connected only now because the two buttons are created inside ChampDossier, which hands them
    // back through its reference argument.
    connect(ParcourirGestion, &QPushButton::clicked, this, [this] { Parcourir(true); });
    connect(ParcourirFinancier, &QPushButton::clicked, this, [this] { Parcourir(false); });
    // The fields may also be typed into, so the window watches them lose the focus and then checks
    // the folders again.
    ChampGestion->installEventFilter(this);
    ChampFinancier->installEventFilter(this);

    // Page 2.
    QWidget* p2 = NouvellePage(QStringLiteral("2. Le dossier Zov Rorade qui reçoit la reprise"));
    Texte(p2, 60,
          QStringLiteral("Un dossier NEUF seulement, jamais un dossier en service : la reprise refuse un dossier qui a déjà des clients, "
                         "des documents ou du stock. Les données de démonstration d'un dossier neuf sont retirées."),
          60);
    ListeDossiers = new QComboBox(p2);
    ListeDossiers->setEditable(false);
    ListeDossiers->setGeometry(24, 130, Largeur - 268, 28);
    BoutonCreer = Bouton(p2, QStringLiteral("Créer un dossier neuf..."), QRect(Largeur - 234, 129, 210, 30));
    EtiquetteDossier = Texte(p2, 176, QString(), 120);
    connect(BoutonCreer, &QPushButton::clicked, this, &TxFenetreMigration::CreerDossier);

    // Pages 3 and 4.
    ConstruirePageReprise(3, QStringLiteral("3. L'essai : tout est repris, contrôlé, puis annulé"),
                          QStringLiteral("Rien ne reste dans le dossier après l'essai. Lisez le résumé ; le journal donne le détail."),
                          QStringLiteral("Lancer l'essai"));
    ConstruirePageReprise(4, QStringLiteral("4. La reprise"),
                          QStringLiteral("Même travail que l'essai, cette fois gardé. Elle n'est possible qu'après un essai sans point bloquant."),
                          QStringLiteral("Appliquer la reprise"));

    // Bottom bar.
    const int haut = Hauteur - HauteurBas + 13;
    // The buttons start at 560 - 56 + 13 = 517, which leaves 13 pixels above and 13 below their
    // height of 30 in the bar of 56.
    BoutonPrecedent = Bouton(this, QStringLiteral("< Précédent"), QRect(Largeur - 400, haut, 120, 30));
    BoutonSuivant = Bouton(this, QStringLiteral("Suivant >"), QRect(Largeur - 272, haut, 120, 30));
    BoutonFermer = Bouton(this, QStringLiteral("Fermer"), QRect(Largeur - 144, haut, 120, 30));
    // The run is tested here as well as through the disabled button, and page 1 has nothing before
    // it.
    connect(BoutonPrecedent, &QPushButton::clicked, this, [this] {
        if (!FEnCours && FPage > 1)
            Montrer(FPage - 1);
    });
    connect(BoutonSuivant, &QPushButton::clicked, this, &TxFenetreMigration::Suivant);
    connect(BoutonFermer, &QPushButton::clicked, this, &QWidget::close);

    // A style set on a widget does not reach its children, so it is given to each of them. The
    // loop has to follow the creation of the last widget, since it finds only those that already
    // exist.
    if (QStyle* s = StyleFixe()) {
        setStyle(s);
        for (QWidget* w : findChildren<QWidget*>())
            w->setStyle(s);
    }
    Montrer(1);
}

// The worker ends with a blocking call into this thread. Events therefore have to be processed
// while waiting: a plain wait on the thread at that point would leave both sides waiting for each
// other.
TxFenetreMigration::~TxFenetreMigration()
{
    // A run still going ends first: its end comes back to this window.
    while (FEnCours)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // FEnCours is cleared inside Finir, while the thread still has its last call to return from;
    // this waits for that short remainder.
    if (FTravailleur)
        FTravailleur->wait();
}

// Takes the first empty entry of FPages, so the entries have to start as null and at most four
// pages can be made. Page n is stored at index n - 1.
QWidget* TxFenetreMigration::NouvellePage(const QString& titre)
{
    int n = 0;
    while (n < 4 && FPages[n])
        ++n;
    auto* page = new QWidget(this);
    page->setGeometry(0, HauteurEntete, Largeur, HauteurPage);
    FPages[n] = page;
    auto* t = new QLabel(titre, page);
    t->setFont(Police(QStringLiteral("Segoe UI"), 12, true));
    Colorer(t, QPalette::WindowText, Marine);
    t->setGeometry(24, 20, Largeur - 48, 26);
    return page;
}

QLabel* TxFenetreMigration::Texte(QWidget* page, int y, const QString& texte, int hauteur)
{
    auto* l = new QLabel(texte, page);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With a margin of 24 on both sides, the text is 760 - 48 = 712 wide. It wraps at that width,
    // and the height has to be chosen for the number of lines expected.
    l->setGeometry(24, y, Largeur - 48, hauteur);
    return l;
}

// The field runs from 24 to 606 and the button from 616 to 736, which keeps a gap of 10 and the
// right margin of 24. The button sits one pixel higher because it is two pixels taller.
QLineEdit* TxFenetreMigration::ChampDossier(QWidget* page, int y, QPushButton*& parcourir)
{
    auto* champ = new QLineEdit(page);
    champ->setGeometry(24, y, Largeur - 178, 28);
    parcourir = Bouton(page, QStringLiteral("Parcourir..."), QRect(Largeur - 144, y - 1, 120, 30));
    return champ;
}

// Builds pages 3 and 4 alike and stores their widgets in the entry that PageReprise gives for the
// page number, where Lancer and Finir find them again.
void TxFenetreMigration::ConstruirePageReprise(int page, const QString& titre, const QString& texte, const QString& action)
{
    QWidget* p = NouvellePage(titre);
    Texte(p, 52, texte);
    TxPageReprise& r = PageReprise(page);
    r.Action = Bouton(p, action, QRect(24, 90, 180, 30));
    r.Journal = Bouton(p, QStringLiteral("Ouvrir le journal"), QRect(214, 90, 160, 30));
    r.Etat = new QLabel(p);
    r.Etat->setGeometry(24, 128, Largeur - 48, 22);
    r.Resume = new QPlainTextEdit(p);
    r.Resume->setGeometry(24, 154, Largeur - 48, 260);
    r.Resume->setReadOnly(true);
    r.Resume->setLineWrapMode(QPlainTextEdit::NoWrap);
    r.Resume->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    r.Resume->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The style hint asks for another fixed-width face if this one is absent. With wrapping off,
    // the columns of the summary then stay aligned.
    QFont mono = Police(QStringLiteral("Consolas"), 9);
    mono.setStyleHint(QFont::Monospace);
    r.Resume->setFont(mono);
    // The trial starts at once, whereas the real run goes through Appliquer, which asks for
    // confirmation first.
    if (page == 3)
        connect(r.Action, &QPushButton::clicked, this, [this] { Lancer(3); });
    else
        connect(r.Action, &QPushButton::clicked, this, &TxFenetreMigration::Appliquer);
    connect(r.Journal, &QPushButton::clicked, this, [this, page] { OuvrirJournal(page); });
}

// The one place where the buttons are switched on and off. It is also called with the current
// page, to redraw the state when a run starts or ends.
void TxFenetreMigration::Montrer(int page)
{
    // A number outside the range is brought back into it: 0 shows page 1 and 7 shows page 4.
    FPage = std::clamp(page, 1, 4);
    for (int i = 0; i < 4; ++i)
        FPages[i]->setVisible(i + 1 == FPage);
    BoutonPrecedent->setEnabled(FPage >= 2 && !FEnCours);
    // On page 3, Next needs a successful trial; on page 4 it is off because no page follows.
    BoutonSuivant->setEnabled(FPage <= 3 && !FEnCours && !(FPage == 3 && !FEssaiReussi));
    BoutonFermer->setEnabled(!FEnCours);
    PageReprise(3).Action->setEnabled(!FEnCours);
    PageReprise(4).Action->setEnabled(FEssaiReussi && !FEnCours);
    // A journal can be opened only once its run has ended and left a file name.
    for (int p : {3, 4})
        PageReprise(p).Journal->setEnabled(!FEnCours && !PageReprise(p).Fichier.isEmpty());
    // The list is read again each time page 2 is shown, so a dossier created elsewhere in the
    // meantime appears.
    if (FPage == 2 && !FEnCours)
        RafraichirDossiers();
}

// Describes the two folders as they stand in the fields. The text begins with Trouvee only when
// they can be used, so it doubles as the check made by Suivant. An empty management field gives an
// empty text.
QString TxFenetreMigration::InformationSource() const
{
    const QString g = Rogner(ChampGestion->text());
    const QString f = Rogner(ChampFinancier->text());
    QStringList l;
    bool trouvee = false;
    // GestMra.mdb is looked for first, so a folder that holds both databases is announced as the
    // repairer's.
    if (!g.isEmpty() && !xFichierDuDossier(g, QStringLiteral("GestMra.mdb")).isEmpty()) {
        l << Trouvee + QStringLiteral(" : GestMra.mdb (réparateur)");
        trouvee = true;
    } else if (!g.isEmpty() && !xFichierDuDossier(g, QStringLiteral("GestAgt.mdb")).isEmpty()) {
        l << Trouvee + QStringLiteral(" : GestAgt.mdb (agent)");
        trouvee = true;
    } else if (!g.isEmpty()) {
        l << QStringLiteral("Ce dossier n'est pas un dossier de gestion de l'ancien logiciel (ni GestMra.mdb ni GestAgt.mdb).");
    }
    if (!trouvee)
        return l.join(u'\n');
    // A missing library is only mentioned: the line is added below the first one and does not stop
    // the user.
    if (xFichierDuDossier(g, QStringLiteral("Biblio.mdb")).isEmpty())
        l << QStringLiteral("Pas de bibliothèque (Biblio.mdb) : les pièces et la main-d'œuvre seront lues dans la base de gestion, s'il y en a.");
    // An empty financial field is allowed, a wrong one is not. If the folder named lacks the file,
    // the single sentence returned replaces the lines gathered so far, and without Trouvee at its
    // head page 1 cannot be left.
    if (f.isEmpty())
        l << QStringLiteral("Pas de financier désigné : toutes les factures resteront dues.");
    else if (xFichierDuDossier(f, Financier).isEmpty())
        return QStringLiteral("Le dossier du financier n'a pas FINANCE.mdb.");
    else
        l << QStringLiteral("Financier trouvé : ") + Financier;
    return l.join(u'\n');
}

void TxFenetreMigration::MajSource() { EtiquetteSource->setText(InformationSource()); }

void TxFenetreMigration::Parcourir(bool gestion)
{
    QLineEdit* champ = gestion ? ChampGestion : ChampFinancier;
    const QString titre = gestion ? QStringLiteral("Le dossier de gestion de l'ancien logiciel") : QStringLiteral("Le dossier du financier de l'ancien logiciel");
    // A table entry left empty counts as a cancelled dialog, and the field keeps its text.
    const QString choisi = DialoguesMigration().ChoisirDossier ? DialoguesMigration().ChoisirDossier(this, titre, Rogner(champ->text())) : QString();
    if (choisi.isEmpty())
        return;
    champ->setText(QDir::toNativeSeparators(choisi));
    // Searched only while the field is empty, so a folder the user has already given is not
    // overwritten. It comes before MajSource so that the label takes the result into account.
    if (gestion && Rogner(ChampFinancier->text()).isEmpty())
        ChercherFinancier(choisi);
    MajSource();
}

// The chosen folder and its siblings, by name: the first holding the
// financial database fills the financial field.
void TxFenetreMigration::ChercherFinancier(const QString& gestion)
{
    // cleanPath removes a closing slash first: for "C:/Data/Gestion/", absolutePath alone would
    // give the folder itself, not its parent "C:/Data". If no folder holds the file, the field
    // stays empty.
    const QString parent = QFileInfo(QDir::cleanPath(gestion)).absolutePath();
    const QStringList sous = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& s : sous) {
        const QString dossier = QDir(parent).filePath(s);
        if (!xFichierDuDossier(dossier, Financier).isEmpty()) {
            ChampFinancier->setText(QDir::toNativeSeparators(dossier));
            return;
        }
    }
}

bool TxFenetreMigration::eventFilter(QObject* objet, QEvent* e)
{
    // The event is only observed and then passed on, so the field still handles its loss of focus.
    if (e->type() == QEvent::FocusOut && (objet == ChampGestion || objet == ChampFinancier))
        MajSource();
    return QDialog::eventFilter(objet, e);
}

void TxFenetreMigration::RafraichirDossiers()
{
    // The path is copied before the list is emptied, because the pointer leads into FDossiers and
    // is no longer valid after the clear.
    const TxDossier* avant = DossierChoisi();
    const QString garde = avant ? avant->Chemin : QString();
    ListeDossiers->clear();
    FDossiers.clear();
    try {
        for (const TxDossier& d : LireDossiers ? LireDossiers() : QVector<TxDossier>()) {
            // An entry without a database path is left out of both lists. The two are filled
            // together, since a row of the box is used as an index into FDossiers.
            if (Rogner(d.Chemin).isEmpty())
                continue;
            FDossiers << d;
            ListeDossiers->addItem(xFormat(QStringLiteral("%s - %s"), {d.Code, d.Nom}));
        }
        // The box selects its first row by itself when it is filled. Setting -1 undoes this, so
        // unless the former choice is found again, the user has to choose the target deliberately.
        int choisi = -1;
        for (int i = 0; i < FDossiers.size() && !garde.isEmpty(); ++i)
            if (FDossiers[i].Chemin == garde)
                choisi = i;
        ListeDossiers->setCurrentIndex(choisi);
        EtiquetteDossier->setText(xAccorder(FDossiers.size(), QStringLiteral("%d dossier sur ce poste (réglages : %s)."),
                                            QStringLiteral("%d dossiers sur ce poste (réglages : %s)."),
                                            {QString::number(FDossiers.size()), TxConnexion::CheminConfig()}));
    } catch (const std::exception& e) {
        // Reading may fail after some rows were added; both lists are emptied so that no part of
        // them can be chosen.
        ListeDossiers->clear();
        FDossiers.clear();
        EtiquetteDossier->setText(PhraseAvecRaison(QStringLiteral("Les dossiers de ce poste ne se lisent pas"), TxConnexion::TraduireErreurOuMessage(e)) + u'\n' +
                                  QStringLiteral("L'outil se lance depuis le dossier de Zov Rorade, sur un poste où Zov Rorade est installé."));
    }
}

// Null when nothing is selected. The pointer leads into FDossiers and holds only until the list is
// next refreshed.
const TxDossier* TxFenetreMigration::DossierChoisi() const
{
    const int i = ListeDossiers->currentIndex();
    return i >= 0 && i < FDossiers.size() ? &FDossiers[i] : nullptr;
}

void TxFenetreMigration::CreerDossier()
{
    const QString titre = QStringLiteral("Créer un dossier neuf");
    TxDialoguesMigration& d = DialoguesMigration();
    QString code, nom;
    // A missing dialog function, a cancelled dialog and a blank answer all end the creation before
    // anything is written.
    if (!d.Saisir || !d.Saisir(this, titre, QStringLiteral("Code du dossier (court, sans accent, par exemple RIVURA1) :"), code) ||
        Rogner(code).isEmpty())
        return;
    if (!d.Saisir(this, titre, QStringLiteral("Raison sociale du garage :"), nom) || Rogner(nom).isEmpty())
        return;
    // The code is trimmed and upper-cased before use, so " rivura1 " creates "RIVURA1".
    code = Rogner(code).toUpper();
    TxDossier cree;
    try {
        cree = TxConnexion::CreerDossier(code, Rogner(nom));
    } catch (const std::exception& e) {
        if (d.Erreur)
            d.Erreur(this, TitreFenetre, PhraseAvecRaison(QStringLiteral("Le dossier n'a pas pu être créé"), TxConnexion::TraduireErreurOuMessage(e)));
        return;
    }
    // The new dossier has to be in the list before it can be selected. The search ignores case, in
    // case the code comes back written differently.
    RafraichirDossiers();
    for (int i = 0; i < FDossiers.size(); ++i)
        if (FDossiers[i].Code.compare(code, Qt::CaseInsensitive) == 0) {
            ListeDossiers->setCurrentIndex(i);
            break;
        }
    // Written last, because the refresh puts its own count of dossiers in the same label.
    EtiquetteDossier->setText(QStringLiteral("Dossier créé : ") + code + u'\n' + cree.Repertoire);
}

void TxFenetreMigration::Suivant()
{
    if (FEnCours)
        return;
    if (FPage == 1) {
        // The folders are checked again at the moment of leaving, since they may have changed on
        // the disk after the label was written.
        MajSource();
        if (!EtiquetteSource->text().startsWith(Trouvee))
            return;
    } else if (FPage == 2) {
        if (!DossierChoisi()) {
            if (DialoguesMigration().Informer)
                DialoguesMigration().Informer(
                    this, TitreFenetre,
                    TxPhrase::DuProgramme(QStringLiteral("Choisissez le dossier Zov Rorade qui reçoit la reprise, ou créez-en un.")));
            return;
        }
    } else if (FPage == 3 && !FEssaiReussi) {
        return;
    }
    if (FPage < 4)
        Montrer(FPage + 1);
}

// Gathers the settings of a run from the fields. Trial and real run differ only in Appliquer,
// which is true for page 4 alone.
TxOptions TxFenetreMigration::OptionsDeLaFenetre(int page) const
{
    TxOptions o;
    o.Gestion = Rogner(ChampGestion->text());
    o.Financier = Rogner(ChampFinancier->text());
    o.Ini = TxConnexion::CheminConfig();
    const TxDossier* d = DossierChoisi();
    o.Base = d ? d->Chemin : QString();
    // The work folder goes under the dossier's own directory, or under the program's when no
    // dossier is chosen or its directory is blank.
    const QString dossier = d && !Rogner(d->Repertoire).isEmpty() ? d->Repertoire : TxConnexion::DossierProgramme();
    o.Travail = QDir(dossier).filePath(QStringLiteral("Reprise Velcor"));
    o.Appliquer = page == 4;
    return o;
}

QString TxFenetreMigration::FichierJournal(int page) const { return FReprises[page == 4 ? 1 : 0].Fichier; }

void TxFenetreMigration::Appliquer()
{
    if (FEnCours || !FEssaiReussi)
        return;
    // Names the chosen dossier in the question, so the user sees where the data will be written
    // before answering.
    const TxMessageBoite question(
        TxPhrase::DuProgramme(QStringLiteral("La reprise va écrire dans le dossier ") + ListeDossiers->currentText() + u'.'),
        TxPhrase::DuProgramme(QStringLiteral("L'ancien logiciel est-il fermé sur tous les postes, et personne n'a-t-il saisi dans "
                                             "l'ancien logiciel depuis l'essai ?")));
    // Without a Demander function there is no confirmation, and so no real run.
    if (DialoguesMigration().Demander && DialoguesMigration().Demander(this, TitreFenetre, question))
        Lancer(4);
}

void TxFenetreMigration::Lancer(int page)
{
    if (FEnCours || (page != 3 && page != 4))
        return;
    // The fields are read here, on the window's thread, because widgets may not be touched from
    // the worker. The thread receives its own copy of the options.
    const TxOptions options = OptionsDeLaFenetre(page);
    TxPageReprise& p = PageReprise(page);
    // Set before Montrer, which then disables the buttons for the length of the run.
    FEnCours = true;
    Montrer(FPage);
    p.Resume->clear();
    DireEtat(p.Etat, QStringLiteral("En cours..."));
    // Paired with the restore in Finir; override cursors are stacked, so each run has to take its
    // own off again.
    QApplication::setOverrideCursor(Qt::BusyCursor);

    FRapport = std::make_unique<TxRapport>();
    // Progress never waits for the window: the run goes on at its own pace.
    QPointer<QLabel> etat = p.Etat;
    // Called from the worker, so the text is built there and only the label's update is queued for
    // the window's thread. The guarded pointer turns null if the label is destroyed first.
    FRapport->Progression = [this, etat](const QString& etape, const QString& detail) {
        const QString texte = detail.isEmpty() ? etape : etape + QStringLiteral(" : ") + detail;
        QMetaObject::invokeMethod(
            this,
            [etat, texte] {
                if (etat)
                    DireEtat(etat, texte);
            },
            Qt::QueuedConnection);
    };
    TxRapport* rapport = FRapport.get();
    const TxDeroulement deroulement = Deroulement;
    QThread* travailleur = QThread::create([this, page, options, deroulement, rapport] {
        QString fichier;
        bool garde = false;
        bool reussi = false;
        // An exception leaving a thread's function would end the program, so both kinds become a
        // blocking point in the report. garde keeps the value it had when the exception came,
        // which tells Finir whether data stayed in the dossier.
        try {
            reussi = xReprendre(options, *rapport, fichier, deroulement, &garde);
        } catch (const std::exception& e) {
            rapport->Bloquer(TxConnexion::TraduireErreurOuMessage(e));
            reussi = false;
        } catch (...) {
            rapport->Bloquer(QStringLiteral("erreur imprévue"));
            reussi = false;
        }
        // The worker waits until Finir returns, so the lambda may use its local variables by
        // reference. Finir destroys the report, so rapport must not be used after this call.
        QMetaObject::invokeMethod(
            this, [&] { Finir(page, reussi, fichier, garde, rapport->Resume(), rapport->NbAbsences()); }, Qt::BlockingQueuedConnection);
    });
    FTravailleur = travailleur;
    connect(travailleur, &QThread::finished, travailleur, &QObject::deleteLater);
    travailleur->start();
}

// Runs on the window's thread at the end of either run, successful or not.
void TxFenetreMigration::Finir(int page, bool reussi, const QString& fichier, bool garde, const QStringList& resume, int absences)
{
    // The summary names them; the state line says there are some.
    const QString manque = xAccorder(absences, QStringLiteral("il manque %d table à l'ancienne base"),
                                     QStringLiteral("il manque %d tables à l'ancienne base"), {QString::number(absences)});
    if (FEnCours)
        QApplication::restoreOverrideCursor();
    FEnCours = false;
    TxPageReprise& p = PageReprise(page);
    p.Resume->setPlainText(resume.join(u'\n'));
    // Kept even after a failure, so the journal can be opened to see what happened.
    p.Fichier = fichier;
    if (page == 3) {
        // A trial that fails after an earlier success closes the way to the real run again.
        FEssaiReussi = reussi;
        if (reussi && absences > 0)
            DireEtat(p.Etat, QStringLiteral("Essai réussi, mais ") + manque +
                                 QStringLiteral(" : voyez le résumé avant de passer à la reprise."));
        else
            DireEtat(p.Etat, reussi ? QStringLiteral("Essai réussi : vous pouvez passer à la reprise.")
                                    : QStringLiteral("L'essai a rencontré un point bloquant : rien n'a été gardé. Voir le résumé et le journal."));
    } else {
        // Success and kept data are two separate facts. With reussi false and garde true, the data
        // were written but the upkeep after them failed, so the message must not say that nothing
        // was kept.
        if (reussi && absences > 0)
            DireEtat(p.Etat, QStringLiteral("La reprise est faite, mais ") + manque +
                                 QStringLiteral(" (voir le résumé). Ouvrez le dossier dans Zov Rorade."));
        else if (reussi)
            DireEtat(p.Etat, QStringLiteral("La reprise est faite. Ouvrez le dossier dans Zov Rorade."));
        else if (garde)
            DireEtat(p.Etat, QStringLiteral("La reprise est gardée dans le dossier, mais l'entretien qui la suit a échoué : voir le résumé et le "
                                           "journal avant d'ouvrir le dossier."));
        else
            DireEtat(p.Etat, QStringLiteral("La reprise s'est arrêtée sur un point bloquant : rien n'a été gardé."));
        // Data kept: no second real run from this window.
        if (garde)
            FEssaiReussi = false;
    }
    // Released only after its summary has been copied into the page. Montrer comes last, so the
    // buttons follow the flags just set.
    FRapport.reset();
    Montrer(FPage);
}

void TxFenetreMigration::OuvrirJournal(int page)
{
    // The file may have been removed since the run, so its presence is tested again before it is
    // opened.
    const QString f = FichierJournal(page);
    if (!f.isEmpty() && QFileInfo::exists(f) && DialoguesMigration().OuvrirUrl)
        DialoguesMigration().OuvrirUrl(QUrl::fromLocalFile(f));
}

void TxFenetreMigration::closeEvent(QCloseEvent* e)
{
    // Refuses the title bar's close button during a run, since the worker still has to report to
    // this window.
    if (FEnCours) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Escape reaches a dialog here without a close event, so the same refusal is needed a second time.
void TxFenetreMigration::reject()
{
    if (FEnCours)
        return;
    QDialog::reject();
}

} // namespace zov
