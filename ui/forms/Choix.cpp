/*
 * Builds and runs the modal window in which a person searches a list read by SQL and picks one
 * row, plus a small dialogue for a record's currency. The entry points at the end fill in options
 * and hand over to xChoisirAvecOptions, which creates a TxPiloteChoix, shows its window and copies
 * the chosen row out. Typing restarts a timer; when it fires, Rafraichir reads the rows, sorts
 * them, fits the widths and refills the list. The list and FLignes are matched by row index, so
 * they change together. A choice made before the timer fires must flush it first through Vidanger.
 */
#include "ui/forms/Choix.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/MotsArticles.h"
#include "data/reference/MotsTiers.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Fiche.h"

#include <QApplication>
#include <QCollator>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace zov {

namespace {

// A function rather than a constant, so the captions are translated at each call and not during
// static initialisation.
const QStringList EntetesStandard() { return {Traduire("Code"), Traduire("Libellé"), Traduire("Détail")}; }
// Units at 96 dpi, one per caption above. They add up to 600, which with the 60 of xLargeurChoix
// gives exactly its minimum of 660.
const QVector<int> LargeursStandard = {140, 320, 140};

// The engine writes a NUMERIC with a point ("14.8377"): a person reads the
// house's number format, whatever column a statement gives.
QString TexteAffiche(const TxChamp& champ)
{
    // A null shows as a blank cell, not as a zero.
    if (champ.EstNull())
        return {};
    switch (champ.Type()) {
    case fb::tyDecimal: return FormaterDecimales(champ.Double(), champ.Echelle());
    case fb::tyReel: return FormaterAuPlusGroupe(champ.Double(), 6);
    default: return Rogner(champ.Texte());
    }
}

// Appends to `lignes` without clearing it. Column 0 of the statement is the identifier and is not
// shown; the columns after it are. For ID, CODE, LIBELLE, PRIX the row gets Colonnes = [CODE,
// LIBELLE, PRIX], Libelle is Colonnes[1] and Detail is Colonnes[2].
void Lire(const QString& sql, const QString& texte, QVector<TxLigneChoix>& lignes)
{
    auto q = Connexion().Requete(sql);
    // The parameter F is optional: a statement without it runs as it stands, and the typed text
    // does not filter it.
    if (q->AParametre(QStringLiteral("F")))
        q->Lier(QStringLiteral("F"), xParametreChoix(texte));
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxLigneChoix l;
        l.Id = q->Champ(0).Entier(0);
        for (int i = 1; i < q->NbChamps(); ++i)
            l.Colonnes << TexteAffiche(q->Champ(i));
        // The code is what the caller looks for again: the engine's own text.
        l.Code = q->NbChamps() > 1 ? Rogner(q->Champ(1).Texte()) : QString();
        // value() gives an empty string past the end, so a statement with fewer columns is
        // accepted.
        l.Libelle = l.Colonnes.value(1);
        l.Detail = l.Colonnes.value(2);
        lignes.push_back(std::move(l));
    }
}

// Rows painted by the driver: alternate backgrounds always, first column bold.
class TxDessinChoix : public QStyledItemDelegate {
public:
    // Keeps a reference to the driver. The delegate is a child of the list, which goes with the
    // window in the driver's destructor, so the reference outlives it.
    TxDessinChoix(TxPiloteChoix& pilote, QObject* parent) : QStyledItemDelegate(parent), FPilote(pilote) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int i = index.row();
        // The painter indexes FLignes with the list's row number; a row that has no counterpart
        // there is left unpainted.
        if (i < 0 || i >= int(FPilote.Lignes().size()))
            return;
        const TxCouleursTheme& c = Couleurs();
        const int ppp = PixelsParPouce(option.widget);
        const QRect r = option.rect;
        RemplirRect(*p, r, (option.state & QStyle::State_Selected) ? c.AccentPale : (i % 2 ? c.SurfaceSurvol : c.Surface));
        const TxLigneChoix& l = FPilote.Lignes()[i];
        int x = r.left() + Echelle(10, ppp);
        const QVector<int>& largeurs = FPilote.Largeurs();
        // The widths decide how many columns are drawn: a value beyond them is not shown, and a
        // width without a value leaves a gap so that the next columns stay aligned.
        for (int k = 0; k < largeurs.size(); ++k) {
            const int w = Echelle(largeurs[k], ppp);
            if (k < l.Colonnes.size()) {
                PreparerPolice(*p, Polices().Nom, Polices().Taille, k == 0, c.Texte, ppp);
                EcrireTexte(*p, l.Colonnes[k], QRect(x, r.top(), w - Echelle(8, ppp), r.height()),
                            Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
            }
            x += w;
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The same height for each row, which setUniformItemSizes on the list relies on.
        return QSize(option.rect.width(), Echelle(26, PixelsParPouce(option.widget)));
    }

private:
    TxPiloteChoix& FPilote;
};

// A click chooses the row where it stands: Qt would scroll a row cut by the
// bottom edge into view a moment later, and a second click would land on
// another row.
class TxListeDuPilote : public TZov_Liste {
public:
    TxListeDuPilote(TxPiloteChoix& pilote) : FPilote(pilote) {}

protected:
    // Without a row the list says why, faint, on its first line.
    void paintEvent(QPaintEvent* e) override
    {
        TZov_Liste::paintEvent(e);
        if (count() > 0)
            return;
        const QString message = FPilote.MessageVide();
        if (message.isEmpty())
            return;
        QPainter p(viewport());
        const int ppp = PixelsParPouce(this);
        PreparerPolice(p, Polices().Nom, Polices().Taille, false, Couleurs().TexteFaible, ppp);
        EcrireTexte(p, message, viewport()->rect().adjusted(Echelle(10, ppp), Echelle(8, ppp), -Echelle(10, ppp), 0),
                    Qt::AlignLeft | Qt::AlignTop | ftCoupureMots);
    }

    bool viewportEvent(QEvent* e) override
    {
        // Only presses and double clicks are handled apart; the other events, the wheel among
        // them, take the usual path.
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick)
            return TZov_Liste::viewportEvent(e);
        // The setting is put back right after the event, so moves made with the keyboard still
        // scroll the current row into view.
        const bool avant = hasAutoScroll();
        setAutoScroll(false);
        const bool r = TZov_Liste::viewportEvent(e);
        setAutoScroll(avant);
        return r;
    }

private:
    TxPiloteChoix& FPilote;
};

// The innermost open driver, null when there is none. Each driver keeps the one before it in
// FPrecedent and puts it back when destroyed, so nested windows must close in the reverse order of
// their opening.
TxPiloteChoix* ChoixOuvert = nullptr;

// Wraps what runs from Qt signals and event filters: Qt does not support exceptions that cross its
// event delivery, so a standard exception stops here and is handed to the application.
void Signaler(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        TxApplication::SignalerException(e);
    }
}

// True when the whole word `mot` stands at position i, in either case. The underscore counts as a
// letter: ORDER is found in "ORDER BY" but not in "ORDER_ID" or "REORDER".
bool MotA(const QString& t, qsizetype i, QLatin1String mot)
{
    if (i < 0 || i + mot.size() > t.size() || QStringView(t).mid(i, mot.size()).compare(mot, Qt::CaseInsensitive) != 0)
        return false;
    const auto lettre = [&](qsizetype k) { return k >= 0 && k < t.size() && (t[k].isLetterOrNumber() || t[k] == u'_'); };
    return !lettre(i - 1) && !lettre(i + mot.size());
}

// The word-search statement with the ids as the driving stream: Firebird 3
// hash-joins an inner join of the ids with a view of outer joins (a full
// read of the view), but reads the view by its key from a left join; the
// rows without a match are then left out in the statement's own WHERE.
QString DepuisLesIds(const QString& sql, const QString& alias, const QString& cle)
{
    // Both the join with XM and its ON clause on the key must be found in exactly this form.
    // Otherwise the statement comes back unchanged, and an empty one stays empty, which
    // xLignesChoix takes as no word search.
    const QString jointure = QStringLiteral(" XM JOIN ");
    const qsizetype j = sql.indexOf(jointure);
    const QString on = QStringLiteral(" ON %1.%2 = XM.%2").arg(Rogner(alias), Rogner(cle));
    const qsizetype o = j < 0 ? -1 : sql.indexOf(on, j);
    if (o < 0)
        return sql;
    // With alias T and key ID_TIERS, "XM JOIN V T ON T.ID_TIERS = XM.ID_TIERS WHERE T.ACTIF = 1"
    // becomes "XM LEFT JOIN V T ON T.ID_TIERS = XM.ID_TIERS WHERE T.ID_TIERS IS NOT NULL AND
    // T.ACTIF = 1".
    const qsizetype finOn = o + on.size();
    const QString condition = QStringLiteral("%1.%2 IS NOT NULL").arg(Rogner(alias), Rogner(cle));
    QString r = sql.left(j) + QStringLiteral(" XM LEFT JOIN ") + sql.mid(j + jointure.size(), finOn - j - jointure.size());
    const QString reste = sql.mid(finOn);
    // The scan looks for clause words only outside parentheses and string literals, so the WHERE
    // of a subquery or a quoted word is not mistaken for the statement's own. A doubled quote
    // inside a literal flips the flag twice and leaves it as it was.
    int profondeur = 0;
    bool chaine = false;
    for (qsizetype i = 0; i < reste.size(); ++i) {
        const QChar c = reste[i];
        if (c == u'\'')
            chaine = !chaine;
        if (chaine)
            continue;
        if (c == u'(')
            ++profondeur;
        else if (c == u')')
            --profondeur;
        if (profondeur != 0)
            continue;
        if (MotA(reste, i, QLatin1String("WHERE")))
            return r + reste.left(i + 5) + u' ' + condition + QStringLiteral(" AND") + reste.mid(i + 5);
        // One of these words met before any WHERE means the statement has none, so one is inserted
        // just ahead: " ORDER BY T.CODE" becomes " WHERE T.ID_TIERS IS NOT NULL ORDER BY T.CODE".
        for (const char* fin : {"GROUP", "ORDER", "ROWS", "FETCH", "PLAN", "UNION"})
            if (MotA(reste, i, QLatin1String(fin)))
                return r + reste.left(i) + QStringLiteral("WHERE ") + condition + u' ' + reste.mid(i);
    }
    // Neither a WHERE nor a later clause: the condition goes at the end.
    return r + reste + QStringLiteral(" WHERE ") + condition;
}

} // namespace

// Turns the typed text into a "contains" pattern: blanks trimmed, a to z raised to capitals, other
// letters left alone. " vis é " gives "%VIS é%", and an empty text gives "%%", which LIKE matches
// with any value that is not null.
QString xParametreChoix(const QString& texte)
{
    QString t = Rogner(texte);
    for (QChar& c : t)
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - u'a' + u'A'));
    return u'%' + t + u'%';
}

// Tries the word-search statement first, then the plain one. The first is only an aid: when it is
// absent, empty, failing or without a result, the plain statement decides. An error of the plain
// statement does reach the caller.
QVector<TxLigneChoix> xLignesChoix(const QString& sql, const TxSqlSelon& sqlSelon, const QString& texte)
{
    QVector<TxLigneChoix> lignes;
    QString mots;
    if (sqlSelon) {
        try {
            mots = sqlSelon(Rogner(texte));
        } catch (const std::exception&) {
            mots.clear();
        }
    }
    if (!Rogner(mots).isEmpty()) {
        try {
            Lire(mots, texte, lignes);
        } catch (const std::exception&) {
            // Lire appends as it reads, so rows obtained before the failure must go, or they would
            // be mixed with those of the plain statement.
            lignes.clear();
        }
    }
    if (lignes.isEmpty())
        Lire(sql, texte, lignes);
    return lignes;
}

// The builder keeps its last statement: a refresh of the same text (an
// arrow key, "Choisir") does not ask the database for the words again.
TxSqlSelon Memorise(std::function<QString(const QString&)> construire)
{
    // Held by shared pointers because a std::function may be copied: the copies then share one
    // memory, and the lambda can update it without being mutable.
    auto dernier = std::make_shared<std::pair<QString, QString>>();
    auto pret = std::make_shared<bool>(false);
    return [construire, dernier, pret](const QString& texte) {
        // The flag is needed beside the text: on a first call with an empty text, the remembered
        // text is empty too and would pass for a match. It is lowered while building, so after an
        // exception the next call builds again.
        if (!*pret || dernier->first != texte) {
            *pret = false;
            dernier->second = construire(texte);
            dernier->first = texte;
            *pret = true;
        }
        return dernier->second;
    };
}

// `alias` is the name under which `sql` exposes ID_TIERS. The builder returned keeps its memory
// for as long as it lives, which is one window for the entry points below.
TxSqlSelon xSqlTiersSelon(const QString& sql, const QString& alias)
{
    return Memorise([sql, alias](const QString& texte) {
        return DepuisLesIds(TxMotsTiers::SqlChoix(texte, sql, alias), alias, QStringLiteral("ID_TIERS"));
    });
}

TxSqlSelon xSqlArticlesSelon(const QString& sql, const QString& alias)
{
    return Memorise([sql, alias](const QString& texte) {
        return DepuisLesIds(TxMotsArticles::RequeteRecherche(texte, sql, alias), alias, QStringLiteral("ID_ARTICLE"));
    });
}

int xLargeurChoix(const QVector<int>& largeurs)
{
    // Adds 60 units to the columns, then applies the floor of 660, then the screen, which wins
    // over both. Columns adding up to 900 ask for 960; on a work area 1280 pixels wide at 144 dpi,
    // 1280 * 96 / 144 - 40 leaves 813.
    int w = 60;
    for (int l : largeurs)
        w += l;
    w = std::max(w, 660);
    const QRect zone = ZoneDeTravail(QPoint(0, 0));
    const int ppp = std::max(96, PixelsParPouce(nullptr));
    if (zone.width() > 0)
        w = std::min(w, zone.width() * 96 / ppp - 40);
    return w;
}

// ----- Driver ------------------------------------------------------------------------

TxPiloteChoix::TxPiloteChoix(const QString& titre, const QString& sql, const QStringList& entetes, const QVector<int>& largeurs,
                             const QString& texte, const TxOptionsChoix& options)
    : FTexteVide(options.TexteVide), FSql(sql), FSqlSelon(options.SqlSelon), FEntetes(entetes), FLargeurs(largeurs),
      FLargeursDonnees(largeurs)
{
    // Registers this driver as the current one before the window is built; the destructor and the
    // catch block below undo it.
    FPrecedent = ChoixOuvert;
    ChoixOuvert = this;
    const int w = xLargeurChoix(largeurs);
    // Extra height for the optional parts, matched by the steps of `h` below. With both a hint and
    // a check box the list stands at 166, the box at 476, the buttons at 530, and the window is
    // 592 high.
    const int e = (options.Indication.isEmpty() ? 0 : 52) + (options.LibelleCase.isEmpty() ? 0 : 40);
    FForm = CreerFenetreDialogue(titre, w, 500 + e);
    FMinuterie = new QTimer(this);
    // Single shot and restarted at each change of the text, so the database is read once typing
    // has paused for 250 ms, not at each key.
    FMinuterie->setSingleShot(true);
    FMinuterie->setInterval(250);
    // Errors of later readings reach the general handler, the list keeping its rows.
    connect(FMinuterie, &QTimer::timeout, this, [this] { Signaler([this] { Rafraichir(); }); });

    FFiltre = xPlacer(new TZov_Champ, FForm, 20, 14, w - 40, 0);
    FFiltre->setObjectName(QStringLiteral("Filtre"));
    FFiltre->SetTitre(titre);
    FFiltre->SetIndication(Traduire("Tapez ce que vous cherchez"));
    FFiltre->SetGlyphe(GlypheLoupe);
    // Set before OnChange is connected further down, so the initial text starts no timer; the
    // reading at the end of the constructor uses it.
    if (!texte.isEmpty()) {
        FFiltre->SetTexte(texte);
        FFiltre->Edit()->setCursorPosition(int(FFiltre->Edit()->text().size()));
    }
    int h = 0;
    if (!options.Indication.isEmpty()) {
        auto* eti = xPlacer(new TZov_Etiquette, FForm, 20, 90, w - 40, 44);
        eti->SetMultiligne(true);
        eti->SetTexte(options.Indication);
        h = 52;
    }
    FYEntetes = h + 92;
    // Stops at the shorter of the two lists, so each caption has a width and PlacerEntetes can
    // index FLargeurs by caption. The labels start without a size, which PlacerEntetes gives them.
    for (int i = 0; i < largeurs.size() && i < entetes.size(); ++i) {
        auto* t = xPlacer(new TZov_Etiquette, FForm, 0, FYEntetes, 0, 18);
        t->setObjectName(QStringLiteral("Entete%1").arg(i));
        t->SetRole(TxRoleTexte::rtFaible);
        t->SetTexte(entetes[i]);
        t->setCursor(Qt::PointingHandCursor);
        t->setToolTip(Traduire("Trier par cette colonne"));
        // A click on a caption arrives through eventFilter, which finds the column from the
        // label's place in FEtisEntete.
        t->installEventFilter(this);
        FEtisEntete << t;
    }
    PlacerEntetes();
    FListe = xPlacer(new TxListeDuPilote(*this), FForm, 20, h + 114, w - 40, 300);
    FListe->setObjectName(QStringLiteral("Lignes"));
    FListe->setFrameShape(QFrame::Box);
    FListe->setUniformItemSizes(true);
    FListe->setItemDelegate(new TxDessinChoix(*this, FListe));
    connect(FListe, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { Signaler([this] { Choisir(); }); });
    if (!options.LibelleCase.isEmpty()) {
        FCase = xPlacer(new TZov_Case, FForm, 20, h + 424, w - 40, 30);
        FCase->SetLibelle(options.LibelleCase);
        FCase->SetCoche(options.CaseCochee);
        h += 40;
    }
    TZov_Bouton* annuler = AjouterBouton(FForm, Traduire("Annuler"), w - 250, h + 438, 110, TxGenreBouton::gbSecondaire);
    annuler->setObjectName(QStringLiteral("Annuler"));
    annuler->SetModalResult(mrCancel);
    if (!options.LibelleLibre.isEmpty()) {
        // Closes with mrYes, which xChoisirAvecOptions reads as the typed text being taken without
        // a row.
        TZov_Bouton* libre = AjouterBouton(FForm, options.LibelleLibre, 20, h + 438, w - 300, TxGenreBouton::gbSecondaire);
        libre->setObjectName(QStringLiteral("Libre"));
        libre->SetModalResult(mrYes);
    }
    TZov_Bouton* choisir = AjouterBouton(FForm, Traduire("Choisir"), w - 130, h + 438, 110, TxGenreBouton::gbPrimaire);
    choisir->setObjectName(QStringLiteral("Choisir"));
    FBtChoisir = choisir;
    // No modal result on this button: Choisir may decide to keep the window open, to show rows
    // that have just been read.
    choisir->OnClick = [this](QObject*) { Signaler([this] { Choisir(); }); };
    FForm->SetTag(mrOk);
    // New text will bring other rows, so a row named earlier no longer counts as the person's
    // choice.
    FFiltre->OnChange = [this](QObject*) {
        FDesignee = false;
        FMinuterie->stop();
        FMinuterie->start();
    };
    // A row clicked is a row the person named.
    connect(FListe, &QListWidget::itemPressed, this, [this](QListWidgetItem*) { FDesignee = true; });
    FFiltre->Edit()->installEventFilter(this);
    FForm->OnMontre = [this] { FFiltre->Focaliser(); };
    // Enter takes only a row the person named; otherwise it gives the list
    // the keyboard, whatever the timing of the reading.
    FForm->OnTouche = [this](int touche) {
        // EntreeChoisit returns true when a row may be taken; the handler then returns false, as
        // it does for the other keys, and true when Enter has only moved the focus or found
        // nothing.
        if (touche != Qt::Key_Return && touche != Qt::Key_Enter)
            return false;
        return !EntreeChoisit();
    };
    // A failure of the first reading leaves before the window shows.
    try {
        Rafraichir();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the window is deleted and the
        // previous driver restored here.
        delete FForm;
        FForm = nullptr;
        ChoixOuvert = FPrecedent;
        throw;
    }
}

TxPiloteChoix::~TxPiloteChoix()
{
    // The window owns the field, the list and the buttons, so deleting it frees them as well.
    ChoixOuvert = FPrecedent;
    delete FForm;
}

TxPiloteChoix* TxPiloteChoix::Courant() { return ChoixOuvert; }

// Empty as long as there are rows. Without any, a typed search and a list that is empty from the
// start get different words, the caller's own text being used for the second when given.
QString TxPiloteChoix::MessageVide() const
{
    if (!FLignes.isEmpty())
        return {};
    if (!Rogner(FFiltre->Texte()).isEmpty())
        return Traduire("Rien ne correspond à cette recherche.");
    return FTexteVide.isEmpty() ? Traduire("Rien à choisir : la liste est vide.") : FTexteVide;
}

// Row index valid in both the list and FLignes, or -1; callers test it before indexing.
int TxPiloteChoix::Courante() const
{
    const int i = FListe->currentRow();
    return i >= 0 && i < int(FLignes.size()) ? i : -1;
}

void TxPiloteChoix::Rafraichir()
{
    const int avant = FListe->currentRow();
    // Read into a local first: if the statement fails, FLignes and the list still hold the earlier
    // rows, in step with each other.
    QVector<TxLigneChoix> lignes = xLignesChoix(FSql, FSqlSelon, FFiltre->Texte());
    FLignes = std::move(lignes);
    // The order chosen by a caption is applied again to the new rows, before the list is filled
    // from them.
    TrierLignes();
    AjusterLargeurs();
    const QSignalBlocker bloque(FListe);
    FListe->clear();
    for (const TxLigneChoix& l : FLignes)
        FListe->addItem(l.Code);
    // The selection is kept by position. From row 7, a new reading of 3 rows selects row 2; with
    // no earlier selection the first row is taken.
    if (!FLignes.isEmpty())
        FListe->setCurrentRow(std::clamp(avant < 0 ? 0 : avant, 0, int(FLignes.size()) - 1));
    FListe->MajBarre();
    FListe->viewport()->update();
    // Enter and « Choisir » choose only a row that is there.
    FForm->SetTag(FLignes.isEmpty() ? 0 : mrOk);
    if (FBtChoisir)
        FBtChoisir->setEnabled(!FLignes.isEmpty());
}

namespace {

// Built once per thread and reused, as a sort calls it many times. French order, case ignored, and
// digits compared as numbers, so "A2" comes before "A10".
const QCollator& CollationChoix()
{
    thread_local const QCollator c = [] {
        QCollator r{QLocale(QLocale::French, QLocale::France)};
        r.setCaseSensitivity(Qt::CaseInsensitive);
        r.setNumericMode(true);
        return r;
    }();
    return c;
}

} // namespace

void TxPiloteChoix::TrierLignes()
{
    // Until a caption is clicked, the rows stay in the order of the statement.
    if (FTri < 0)
        return;
    const int k = FTri;
    const bool desc = FTriDescendant;
    // Stable, so rows equal in this column keep their present order: sorting by label and then by
    // code leaves equal codes sorted by label. Descending tests c > 0 instead of negating the
    // ascending test, which would put equal rows before each other and break the strict order the
    // sort requires.
    std::stable_sort(FLignes.begin(), FLignes.end(), [k, desc](const TxLigneChoix& a, const TxLigneChoix& b) {
        const int c = CollationChoix().compare(a.Colonnes.value(k), b.Colonnes.value(k));
        return desc ? c > 0 : c < 0;
    });
}

void TxPiloteChoix::Trier(int colonne)
{
    if (colonne < 0 || colonne >= FLargeurs.size())
        return;
    // Worked out before FTri changes: a second click on the same column turns the order round,
    // while a click on another one starts ascending.
    FTriDescendant = colonne == FTri && !FTriDescendant;
    FTri = colonne;
    // The selected row is remembered by its code, since its index changes with the sort; without a
    // code the first row is selected.
    const int i = Courante();
    const QString code = i >= 0 ? FLignes[i].Code : QString();
    TrierLignes();
    // Rebuilt from FEntetes each time, so arrows do not pile up and the column sorted before loses
    // its own.
    for (int k = 0; k < FEtisEntete.size(); ++k)
        FEtisEntete[k]->SetTexte(FEntetes.value(k) + (k == FTri ? (FTriDescendant ? QStringLiteral(" ▼") : QStringLiteral(" ▲")) : QString()));
    const QSignalBlocker bloque(FListe);
    FListe->clear();
    int courante = FLignes.isEmpty() ? -1 : 0;
    for (int k = 0; k < FLignes.size(); ++k) {
        FListe->addItem(FLignes[k].Code);
        if (!code.isEmpty() && FLignes[k].Code == code)
            courante = k;
    }
    if (courante >= 0)
        FListe->setCurrentRow(courante);
    FListe->MajBarre();
    FListe->viewport()->update();
}

// Widens the first column when a code would be cut, by narrowing the others; the total stays the
// same, so the window need not change.
void TxPiloteChoix::AjusterLargeurs()
{
    if (FLargeurs.isEmpty() || FLignes.isEmpty())
        return;
    const int ppp = PixelsParPouce(FListe);
    // What each column's widest value needs, in 96-dpi units (the painter leaves 8).
    const auto besoin = [&](int k) {
        const QFontMetrics fm(PolicePour(Polices().Nom, Polices().Taille, k == 0, ppp));
        int w = 0;
        for (const TxLigneChoix& l : std::as_const(FLignes))
            w = std::max(w, fm.horizontalAdvance(l.Colonnes.value(k)));
        // Measured in device pixels and brought back to 96-dpi units: the 8 the painter leaves,
        // plus 2 to spare.
        return MulDiv(w, 96, ppp) + 10;
    };
    // Starts from the caller's widths and not the current ones, so what was borrowed for an
    // earlier reading is given back.
    QVector<int> largeurs = FLargeursDonnees;
    int manque = besoin(0) - largeurs[0];
    // Taken from the columns that have the most room to spare, never below what they show.
    while (manque > 0) {
        int meilleure = -1, marge = 0;
        for (int k = 1; k < largeurs.size(); ++k) {
            // What a column can give up, keeping its widest value and at least 40 units. With
            // widths 140, 320, 140 and needs of 200, 250, 60, the code lacks 60; the margins are
            // 70 and 80, so the third column gives and the result is 200, 320, 80.
            const int m = largeurs[k] - std::max(besoin(k), 40);
            if (m > marge) {
                marge = m;
                meilleure = k;
            }
        }
        // No column has room left: the code keeps what it gained and the painter ends longer ones
        // with an ellipsis.
        if (meilleure < 0)
            break;
        const int pris = std::min(marge, manque);
        largeurs[meilleure] -= pris;
        largeurs[0] += pris;
        manque -= pris;
    }
    if (largeurs == FLargeurs)
        return;
    FLargeurs = largeurs;
    PlacerEntetes();
}

void TxPiloteChoix::PlacerEntetes()
{
    const int ppp = PixelsParPouce(FForm);
    int x = FXEntetes;
    for (int i = 0; i < FEtisEntete.size(); ++i) {
        // The same 8 units are left free at the right as in the painted cells.
        FEtisEntete[i]->setGeometry(Echelle(x, ppp), Echelle(FYEntetes, ppp), Echelle(FLargeurs[i] - 8, ppp), Echelle(18, ppp));
        x += FLargeurs[i];
    }
}

void TxPiloteChoix::Vidanger()
{
    // Runs a waiting reading at once, so that a key or a click acts on the rows of the text as
    // typed. With nothing waiting, the rows on screen already match it.
    if (!FMinuterie->isActive())
        return;
    FMinuterie->stop();
    Rafraichir();
}

bool TxPiloteChoix::PlusieursAMontrer()
{
    // The rows of what was just typed are read first; when several match,
    // they are shown and the next Enter chooses, so that the first of them
    // is never taken unseen.
    const bool attendait = FMinuterie->isActive();
    Vidanger();
    return attendait && FLignes.size() > 1;
}

// Tells whether Enter may take the current row. It may when the list has the focus, when the
// person named a row by click or arrow, or when the typed text itself names one, which is then
// selected.
bool TxPiloteChoix::EntreeChoisit()
{
    Vidanger();
    if (FLignes.isEmpty())
        return false;
    if (FListe->hasFocus() || FDesignee)
        return Courante() >= 0;
    QStringList codes, libelles;
    for (const TxLigneChoix& l : std::as_const(FLignes)) {
        codes << l.Code;
        libelles << l.Libelle;
    }
    const int i = LigneNommee(FFiltre->Texte(), codes, libelles);
    if (i >= 0) {
        FListe->setCurrentRow(i);
        return true;
    }
    // Nothing names a row: the list takes the keyboard, and the next Enter, finding the focus
    // there, takes the current row.
    FListe->setFocus(Qt::OtherFocusReason);
    return false;
}

void TxPiloteChoix::Choisir()
{
    if (PlusieursAMontrer())
        return;
    // Without a current row the window stays open.
    if (Courante() >= 0)
        FForm->done(mrOk);
}

bool TxPiloteChoix::eventFilter(QObject* objet, QEvent* e)
{
    // An object that is not a label casts to null, which is not among the captions, so the index
    // is -1 and the event goes on to the tests below.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        if (const int k = int(FEtisEntete.indexOf(qobject_cast<TZov_Etiquette*>(objet))); k >= 0) {
            Trier(k);
            return true;
        }
    if (objet == FFiltre->Edit() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            // The waiting reading comes first, so that the arrow moves among the rows of the text
            // just typed.
            Signaler([this] { Vidanger(); });
            if (!FLignes.isEmpty()) {
                // Moving with the arrows names a row: Enter will then take it although the focus
                // is still in the search field.
                FDesignee = true;
                const int i = FListe->currentRow();
                FListe->setCurrentRow(k->key() == Qt::Key_Up ? std::max(0, i - 1) : std::min(int(FLignes.size()) - 1, i + 1));
            }
            return true;
        }
        // Enter with Shift or Ctrl goes straight to Choisir, which takes the current row even if
        // nobody named it, unless several rows have just been read and must be shown first.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            Signaler([this] { Choisir(); });
            return true;
        }
    }
    return QObject::eventFilter(objet, e);
}

// ----- Entry points ---------------------------------------------------------------

bool xChoisirAvecOptions(const QString& titre, const QString& sql, const QStringList& entetes, const QVector<int>& largeurs,
                         TxLigneChoix& ligne, const QString& texte, TxOptionsChoix& options)
{
    // `options` carries results as well as settings, so those of an earlier call are cleared
    // before the window opens. `ligne` is left untouched when the function returns false.
    options.Libre = false;
    options.TexteLibre.clear();
    TxPiloteChoix pilote(titre, sql, entetes, largeurs, texte, options);
    const int r = MontrerModal(pilote.Fenetre());
    // The free text wins over any selected row: `ligne` is emptied, and the caller tells the case
    // by options.Libre.
    if (r == mrYes) {
        options.Libre = true;
        options.TexteLibre = Rogner(pilote.Filtre()->Texte());
        ligne.Vider();
        return true;
    }
    if (r != mrOk)
        return false;
    const int i = pilote.Courante();
    if (i < 0)
        return false;
    // Copied while the driver still lives, as its rows and controls go when the function returns.
    ligne = pilote.Lignes()[i];
    if (pilote.Case())
        options.CaseCochee = pilote.Case()->Coche();
    return true;
}

bool xChoisir(const QString& titre, const QString& sql, TxLigneChoix& ligne, const QString& texte)
{
    // The options live only for this call: no check box, free text or word search, and nothing to
    // hand back.
    TxOptionsChoix o;
    return xChoisirAvecOptions(titre, sql, EntetesStandard(), LargeursStandard, ligne, texte, o);
}

bool xChoisirColonnes(const QString& titre, const QString& sql, const QStringList& entetes, const QVector<int>& largeurs,
                      TxLigneChoix& ligne, const QString& texte)
{
    TxOptionsChoix o;
    return xChoisirAvecOptions(titre, sql, entetes, largeurs, ligne, texte, o);
}

bool xChoisirParmiArticles(const QString& titre, const QString& sql, TxLigneChoix& ligne, const QString& texte,
                           const QString& alias, const QString& texteVide)
{
    return xChoisirParmiArticlesColonnes(titre, sql, EntetesStandard(), LargeursStandard, ligne, texte, alias, texteVide);
}

bool xChoisirParmiArticlesColonnes(const QString& titre, const QString& sql, const QStringList& entetes,
                                   const QVector<int>& largeurs, TxLigneChoix& ligne, const QString& texte,
                                   const QString& alias, const QString& texteVide)
{
    TxOptionsChoix o;
    // `sql` serves twice: as the base of the word search and, passed below, as the plain statement
    // used when that search gives nothing.
    o.SqlSelon = xSqlArticlesSelon(sql, alias);
    o.TexteVide = texteVide;
    return xChoisirAvecOptions(titre, sql, entetes, largeurs, ligne, texte, o);
}

bool xChoisirParmiTiers(const QString& titre, const QString& sql, TxLigneChoix& ligne, const QString& texte,
                        const QString& alias, const QString& texteVide)
{
    return xChoisirParmiTiersColonnes(titre, sql, EntetesStandard(), LargeursStandard, ligne, texte, alias, texteVide);
}

bool xChoisirParmiTiersColonnes(const QString& titre, const QString& sql, const QStringList& entetes,
                                const QVector<int>& largeurs, TxLigneChoix& ligne, const QString& texte,
                                const QString& alias, const QString& texteVide)
{
    TxOptionsChoix o;
    // A new builder for each window, so a statement remembered in one is not reused in the next.
    o.SqlSelon = xSqlTiersSelon(sql, alias);
    o.TexteVide = texteVide;
    return xChoisirAvecOptions(titre, sql, entetes, largeurs, ligne, texte, o);
}

// ----- Currency ---------------------------------------------------------------------

TxFenetreDialogue* xCreerDialogueDevise(const QVector<TxCodeLibelle>& devises, const QString& devise,
                                        TZov_ListeDeroulante*& liste)
{
    // The dialogue goes to the caller, who deletes it; `liste` belongs to the dialogue and must
    // not be used after that.
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Devise de la fiche"), 380, 190);
    liste = xPlacer(new TZov_ListeDeroulante, f, 20, 20, 340, 0);
    liste->setObjectName(QStringLiteral("Devise"));
    liste->SetTitre(Traduire("Devise"));
    liste->SetAvecVide(false);
    liste->Definir(devises);
    liste->ChoisirCode(devise);
    AjouterBouton(f, Traduire("Annuler"), 130, 140, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f, Traduire("Valider"), 250, 140, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    f->SetTag(mrOk);
    // A local copy for the lambda: `liste` is a reference to the caller's variable, while the
    // handler runs later, when the window shows.
    TZov_ListeDeroulante* l = liste;
    f->OnMontre = [l] { l->Focaliser(); };
    return f;
}

QString xLibelleDevise(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return {};
    QString symbole;
    // The symbol is an extra: with the connection closed, or no symbol on record, the label is the
    // code alone.
    if (Connexion().EstOuverte())
        symbole = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT SYMBOLE FROM DEVISES WHERE CODE = ?"), {c}, QString()));
    return symbole.isEmpty() ? c : symbole + QStringLiteral("  ") + c;
}

bool xChoisirDeviseFiche(QString& devise)
{
    const TxListeChoix devises = TxReferences::Devises();
    // With fewer than two currencies there is nothing to choose: the person is told so and
    // `devise` stays as it is.
    if (devises.size() < 2) {
        Informer(TxPhrase::DuProgramme(Format(Traduire("Le dossier ne gère qu'une devise : %s."), {xLibelleDevise(devise)}) + QStringLiteral("\n\n")
                 + Traduire("Le multi-devises viendra avec la gestion des changes ; les autres devises se déclareront alors "
                            "dans les fichiers annexes.")));
        return false;
    }
    TZov_ListeDeroulante* liste = nullptr;
    TxFenetreDialogue* f = xCreerDialogueDevise(devises, devise, liste);
    bool change = false;
    if (MontrerModal(f) == mrOk) {
        // Read before the dialogue is deleted, since the list goes with it.
        const QString choisie = liste->Valeur();
        // True is returned only for a real change, so confirming the same currency looks like a
        // cancel to the caller.
        if (!choisie.isEmpty() && choisie != devise) {
            devise = choisie;
            change = true;
        }
    }
    delete f;
    return change;
}

} // namespace zov
