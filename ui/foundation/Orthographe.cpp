/*
 * Spell-checks Qt text editors with Hunspell, underlines the misspelled words and offers
 * corrections in a context menu. The state in Etat() is shared: Correcteur opens the dictionary
 * for the interface language on first use and keeps it until that language changes or Oublier
 * drops it. Fautes cuts a text into words and tests them, for the highlighter paragraph by
 * paragraph and for FauteAuRang on the line around a character. TxMenuOrthographe takes that
 * misspelling, inserts its entries in the menu and acts on the editor when one is chosen. Without
 * a dictionary Fautes finds nothing.
 */
#include "ui/foundation/Orthographe.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/FichiersPartages.h"
#include "ui/foundation/Theme.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QSet>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <hunspell.hxx>


#include <memory>

namespace zov {

namespace {

// Choisi with a null Correcteur means that the search was made and gave nothing, which is
// remembered so that the disk is not searched again for every paragraph.
struct TxEtatOrthographe {
    std::unique_ptr<Hunspell> Correcteur;
    bool Utf8 = true;
    QString Tag;
    QString Code;   // the interface language the checker was chosen for
    bool Choisi = false;
    QSet<QString> Ignores;
    QStringList Dossiers;
    QString FichierPerso;
    QString Locale;
};

TxEtatOrthographe& Etat()
{
    static TxEtatOrthographe e;
    return e;
}

// Ignored words, folders, locale and the personal file stay; only the choice of dictionary goes.
// The Hunspell object dies here, so a pointer got from Correcteur must not be kept across a call.
void Oublier()
{
    TxEtatOrthographe& e = Etat();
    e.Correcteur.reset();
    e.Tag.clear();
    e.Code.clear();
    e.Choisi = false;
}

QStringList DossiersDictionnaires()
{
    if (!Etat().Dossiers.isEmpty())
        return Etat().Dossiers;
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell"),
            QStringLiteral("/usr/share/myspell/dicts")};
}

// The .aff path of a tag, without its extension; empty when missing.
QString Dictionnaire(const QString& tag)
{
    QString nom = Rogner(tag);
    // The files are named with an underscore: "fr-FR" is looked up as fr_FR.aff and fr_FR.dic. A
    // slash or a dot is refused, so a tag cannot name a path outside the folders.
    nom.replace(u'-', u'_');
    if (nom.isEmpty() || nom.contains(u'/') || nom.contains(u'.'))
        return {};
    for (const QString& d : DossiersDictionnaires()) {
        const QString base = QDir(d).filePath(nom);
        if (QFileInfo::exists(base + QStringLiteral(".aff")) && QFileInfo::exists(base + QStringLiteral(".dic")))
            return base;
    }
    return {};
}

// The dictionary of base (.aff and .dic), utf8 telling how its words are
// encoded; throws as Hunspell does.
std::unique_ptr<Hunspell> OuvrirDictionnaire(const QString& base, bool& utf8)
{
    auto h = std::make_unique<Hunspell>(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                                        QFile::encodeName(base + QStringLiteral(".dic")).constData());
    utf8 = QString::fromStdString(h->get_dict_encoding()).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    return h;
}

// Hunspell works on bytes in the dictionary's own encoding: "é" is two bytes in UTF-8 and one in
// Latin-1, so the wrong form would make a known word unknown.
std::string EncoderEn(bool utf8, const QString& mot)
{
    if (utf8)
        return mot.toUtf8().toStdString();
    return mot.toLatin1().toStdString();
}

std::string Encoder(const QString& mot) { return EncoderEn(Etat().Utf8, mot); }

QString Decoder(const std::string& mot)
{
    if (Etat().Utf8)
        return QString::fromStdString(mot);
    return QString::fromLatin1(mot.data(), qsizetype(mot.size()));
}

// The user's words of the file, one a line.
QStringList MotsPerso()
{
    QFile f(FichierMotsPerso());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList r;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QString mot = Rogner(QString::fromUtf8(l));
        if (!mot.isEmpty())
            r << mot;
    }
    return r;
}

Hunspell* Correcteur()
{
    TxEtatOrthographe& e = Etat();
    const QString code = TxLangue::CodeLangue();
    if (e.Choisi && e.Code.compare(code, Qt::CaseInsensitive) == 0)
        return e.Correcteur.get();
    Oublier();
    // Set before the search so that a failure is kept too: a dictionary installed later is seen
    // only after a change of language or a call to Oublier.
    e.Choisi = true;
    e.Code = code;
    const QString tag = ChoisirLangueOrthographe(code);
    const QString base = Dictionnaire(tag);
    if (base.isEmpty())
        return nullptr;
    try {
        // This sets Utf8, which Encoder reads just below, so the personal words can be added only
        // after it.
        e.Correcteur = OuvrirDictionnaire(base, e.Utf8);
        e.Tag = tag;
        for (const QString& mot : MotsPerso())
            e.Correcteur->add(Encoder(mot));
    } catch (...) {
        e.Correcteur.reset();
        e.Tag.clear();
    }
    return e.Correcteur.get();
}

bool Apostrophe(QChar c) { return c == u'\'' || c == u'\u2019'; }

bool MotCorrect(Hunspell* h, const QString& mot)
{
    if (Etat().Ignores.contains(mot))
        return true;
    if (h->spell(Encoder(mot)))
        return true;
    // A compound the dictionary lacks, each of its parts known.
    if (!mot.contains(u'-'))
        return false;
    // A hyphenated word is accepted when each part is known or ignored: "franco-belge" passes if
    // "franco" and "belge" do.
    const QStringList parties = mot.split(u'-', Qt::SkipEmptyParts);
    for (const QString& p : parties)
        if (!Etat().Ignores.contains(p) && !h->spell(Encoder(p)))
            return false;
    return true;
}

bool FinDeLigne(QChar c)
{
    return c == u'\n' || c == u'\v' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

// The squiggles of one editor.
class TxSurligneur : public QSyntaxHighlighter {
public:
    explicit TxSurligneur(QTextEdit* editeur) : QSyntaxHighlighter(editeur->document())
    {
        // The class has no Q_OBJECT, so findChild matches it as any QSyntaxHighlighter and the
        // name tells it apart. The parent moves from the document to the editor because Surligneur
        // searches the editor's direct children; the editor then deletes it.
        setObjectName(QStringLiteral("ZovOrthographe"));
        setParent(editeur);
    }

protected:
    void highlightBlock(const QString& texte) override
    {
        // Qt passes one paragraph, and both Fautes and setFormat count from its start. The formats
        // affect the display only, not the document's content. The colour is read at each pass, so
        // a new theme colour shows after RelancerOrthographe.
        const QVector<TxFaute> fautes = Fautes(texte);
        if (fautes.isEmpty())
            return;
        QTextCharFormat f;
        f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        f.setUnderlineColor(VersQColor(Couleurs().Danger));
        for (const TxFaute& faute : fautes)
            setFormat(faute.Debut, faute.Longueur, f);
    }
};

TxSurligneur* Surligneur(const QTextEdit* editeur)
{
    if (!editeur)
        return nullptr;
    return editeur->findChild<TxSurligneur*>(QStringLiteral("ZovOrthographe"), Qt::FindDirectChildrenOnly);
}

// A menu takes "&" as the shortcut mark: "R&D" must be given as "R&&D" to show as typed.
QString SansRaccourci(QString t) { return t.replace(u'&', QLatin1String("&&")); }

} // namespace

// ----- Checker and words -------------------------------------------------------------

bool LangueSupportee(const QString& tag) { return !Rogner(tag).isEmpty() && !Dictionnaire(tag).isEmpty(); }

// Returns tags in order of preference, the user's own region first: "en" with locale "en_US" gives
// en-US, en-GB, en-US, where the repeat is harmless since the first one with a dictionary wins. A
// locale of another language is left out, so "pt" with "fr_FR" gives just "pt".
QStringList CandidatsLangue(const QString& code, const QString& localeUtilisateur)
{
    QString c = Rogner(code).toLower();
    if (c.isEmpty())
        c = QStringLiteral("fr");
    QStringList r;
    QString locale = localeUtilisateur;
    locale.replace(u'_', u'-');
    if (locale.startsWith(c + u'-', Qt::CaseInsensitive))
        r << locale;
    if (c == QLatin1String("fr"))
        r << QStringLiteral("fr-FR");
    else if (c == QLatin1String("en"))
        r << QStringLiteral("en-GB") << QStringLiteral("en-US");
    else if (c == QLatin1String("de"))
        r << QStringLiteral("de-DE");
    else if (c == QLatin1String("es"))
        r << QStringLiteral("es-ES");
    else if (c == QLatin1String("it"))
        r << QStringLiteral("it-IT");
    else
        r << c;
    return r;
}

QString ChoisirLangueOrthographe(const QString& code)
{
    const QString locale = Etat().Locale.isEmpty() ? QLocale::system().name() : Etat().Locale;
    for (const QString& tag : CandidatsLangue(code, locale))
        if (LangueSupportee(tag))
            return tag;
    return {};
}

bool OrthographeDisponible() { return Correcteur() != nullptr; }

QString LangueOrthographe() { return Correcteur() ? Etat().Tag : QString(); }

// Positions are in UTF-16 units from the start of texte. In "aujourd'hui, AB12" the first word
// runs from 0 to 11, apostrophe included, and is tested; the second starts at 13, holds digits and
// is dropped.
QVector<TxFaute> Fautes(const QString& texte)
{
    QVector<TxFaute> r;
    Hunspell* h = Correcteur();
    if (!h || Rogner(texte).isEmpty())
        return r;
    const qsizetype n = texte.size();
    qsizetype i = 0;
    while (i < n) {
        if (!texte[i].isLetter()) {
            ++i;
            continue;
        }
        const qsizetype debut = i;
        bool chiffre = false;
        while (i < n) {
            const QChar c = texte[i];
            if (c.isLetterOrNumber() || c.isMark()) {
                chiffre = chiffre || c.isDigit();
                ++i;
            } else if ((Apostrophe(c) || c == u'-') && i + 1 < n && texte[i + 1].isLetter()) {
                // An apostrophe or hyphen belongs to the word only when a letter follows, so a
                // closing quote or a trailing hyphen ends it.
                ++i;
            } else {
                break;
            }
        }
        // Codes, plates and references hold digits: never words.
        if (chiffre)
            continue;
        const QString mot = texte.mid(debut, i - debut);
        if (!MotCorrect(h, mot))
            r.append({int(debut), int(i - debut), mot});
    }
    return r;
}

QStringList Suggestions(const QString& mot, int max)
{
    QStringList r;
    Hunspell* h = Correcteur();
    if (!h || Rogner(mot).isEmpty() || max <= 0)
        return r;
    for (const std::string& s : h->suggest(Encoder(mot))) {
        r << Decoder(s);
        if (r.size() >= max)
            break;
    }
    return r;
}

void AjouterAuDictionnaire(const QString& mot)
{
    const QString m = Rogner(mot);
    Hunspell* h = Correcteur();
    if (!h || m.isEmpty())
        return;
    // The open checker learns the word at once; the file makes it last. The file is rewritten
    // whole from a fresh reading, and a word already there is not written twice.
    h->add(Encoder(m));
    QStringList mots = MotsPerso();
    if (mots.contains(m))
        return;
    mots << m;
    const QString chemin = FichierMotsPerso();
    QDir().mkpath(QFileInfo(chemin).path());
    QString raison;
    (void)EcrireFichierPartage(chemin, mots.join(u'\n').toUtf8() + '\n', raison);
}

void IgnorerMot(const QString& mot)
{
    if (!Correcteur() || Rogner(mot).isEmpty())
        return;
    // Kept in memory only, until the program ends, even when the dictionary is reopened.
    Etat().Ignores.insert(Rogner(mot));
}

// As with the two setters below, the new setting serves at the next use of the checker; underlines
// already drawn stay until RelancerOrthographe.
void DefinirDossiersDictionnaires(const QStringList& dossiers)
{
    Etat().Dossiers = dossiers;
    Oublier();
}

void DefinirFichierMotsPerso(const QString& chemin)
{
    Etat().FichierPerso = chemin;
    Oublier();
}

void DefinirLocaleUtilisateur(const QString& nom)
{
    Etat().Locale = nom;
    Oublier();
}

QString FichierMotsPerso()
{
    if (!Etat().FichierPerso.isEmpty())
        return Etat().FichierPerso;
    // The per-user settings folder: $APPDATA, else $XDG_CONFIG_HOME, else ~/.config.
    QString racine = qEnvironmentVariable("APPDATA");
    if (Rogner(racine).isEmpty()) {
        racine = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (!racine.startsWith(u'/'))
            racine = QDir::homePath() + QStringLiteral("/.config");
    }
    return QDir(racine).filePath(QStringLiteral("Zov/ZovRivura/mots-du-dictionnaire.txt"));
}

// ----- Editors -----------------------------------------------------------------------

void ActiverOrthographe(QTextEdit* editeur)
{
    // A second call adds no second highlighter. A refusal for a read-only editor or a lacking
    // dictionary is not remembered, so the caller must call again once that changes.
    if (!editeur || editeur->isReadOnly() || !OrthographeDisponible() || Surligneur(editeur))
        return;
    new TxSurligneur(editeur);
}

void DesactiverOrthographe(QTextEdit* editeur) { delete Surligneur(editeur); }

bool OrthographeActive(const QTextEdit* editeur) { return Surligneur(editeur) != nullptr; }

void RelancerOrthographe(QTextEdit* editeur)
{
    if (TxSurligneur* s = Surligneur(editeur))
        s->rehighlight();
}

QString TexteRiche(const QTextEdit* editeur)
{
    if (!editeur)
        return {};
    // The raw text keeps one character for each cursor position, and the replacement is one for
    // one, so an index in this text serves directly as a QTextCursor position. FauteAuRang and
    // RemplacerFaute rely on it.
    QString t = editeur->document()->toRawText();
    t.replace(QChar(0x2029), u'\r');
    return t;
}

bool FauteAuRang(const QTextEdit* editeur, int rang, TxFaute& faute)
{
    if (!editeur || !OrthographeDisponible())
        return false;
    const QString t = TexteRiche(editeur);
    if (rang < 0 || rang > t.size())
        return false;
    // Only the line around rang is checked and the result shifted back: in "ok", a line break and
    // "teh", rang 5 finds the line start at 3, and a misspelling at 0 in that line becomes 3.
    int debut = rang, fin = rang;
    while (debut > 0 && !FinDeLigne(t[debut - 1]))
        --debut;
    while (fin < t.size() && !FinDeLigne(t[fin]))
        ++fin;
    // Both ends count, so a caret just behind the last letter still finds the word.
    for (const TxFaute& f : Fautes(t.mid(debut, fin - debut)))
        if (debut + f.Debut <= rang && rang <= debut + f.Debut + f.Longueur) {
            faute = f;
            faute.Debut += debut;
            return true;
        }
    return false;
}

bool FauteAuPoint(const QTextEdit* editeur, const QPoint& point, TxFaute& faute)
{
    if (!editeur)
        return false;
    return FauteAuRang(editeur, editeur->cursorForPosition(point).position(), faute);
}

bool RemplacerFaute(QTextEdit* editeur, const TxFaute& faute, const QString& nouveau)
{
    if (!editeur || faute.Longueur <= 0)
        return false;
    // The text may have changed since the misspelling was found; the replacement goes ahead only
    // if the same word still stands there.
    if (TexteRiche(editeur).mid(faute.Debut, faute.Longueur) != faute.Mot)
        return false;
    QTextCursor c(editeur->document());
    c.setPosition(faute.Debut);
    c.setPosition(faute.Debut + faute.Longueur, QTextCursor::KeepAnchor);
    c.insertText(nouveau);
    editeur->setTextCursor(c);
    return true;
}

// ----- Context menu -------------------------------------------------------------------

TxMenuOrthographe::TxMenuOrthographe(QObject* parent) : QObject(parent) {}

TxMenuOrthographe::~TxMenuOrthographe() { Retirer(); }

QVector<QAction*> TxMenuOrthographe::Entrees() const
{
    QVector<QAction*> r;
    for (const QPointer<QAction>& a : FEntrees)
        if (a)
            r << a;
    return r;
}

void TxMenuOrthographe::Retirer()
{
    // Deleting an action takes it out of the menu too; one already destroyed elsewhere reads as
    // null, which delete ignores.
    for (qsizetype i = FEntrees.size() - 1; i >= 0; --i)
        delete FEntrees[i].data();
    FEntrees.clear();
}

bool TxMenuOrthographe::PoserAuRang(QMenu* menu, QTextEdit* riche, int rang)
{
    // Old entries go before any test, so a refusal leaves no suggestion for an earlier word in the
    // menu.
    Retirer();
    FFenetre = nullptr;
    if (!menu || !riche || !OrthographeActive(riche))
        return false;
    if (!FauteAuRang(riche, rang, FFaute))
        return false;
    FFenetre = riche;
    Inserer(menu);
    return true;
}

bool TxMenuOrthographe::Poser(QMenu* menu, QTextEdit* riche, const QPoint& pointEcran)
{
    Retirer();
    FFenetre = nullptr;
    if (!menu || !riche || !OrthographeActive(riche))
        return false;
    if (!FauteAuPoint(riche, riche->viewport()->mapFromGlobal(pointEcran), FFaute))
        return false;
    FFenetre = riche;
    Inserer(menu);
    return true;
}

void TxMenuOrthographe::Inserer(QMenu* menu)
{
    // The menu's first action serves as the anchor, so the entries line up above it in the order
    // they are added; in an empty menu it is null and they are appended.
    QAction* avant = menu->actions().value(0);
    auto ajouter = [&](QAction* a) {
        menu->insertAction(avant, a);
        FEntrees << a;
    };
    // The handlers hold a copy, because FFaute can be overwritten the next time a menu is
    // prepared.
    const TxFaute faute = FFaute;
    const QStringList suggestions = Suggestions(faute.Mot, MaxSuggestions);
    for (const QString& s : suggestions) {
        auto* a = new QAction(SansRaccourci(s), this);
        a->setData(s);
        QFont f = a->font();
        f.setBold(true);
        a->setFont(f);
        connect(a, &QAction::triggered, this, [this, faute, s] {
            if (FFenetre)
                RemplacerFaute(FFenetre, faute, s);
        });
        ajouter(a);
    }
    if (suggestions.isEmpty()) {
        auto* a = new QAction(Traduire(QStringLiteral("Aucune proposition")), this);
        a->setEnabled(false);
        ajouter(a);
    }
    auto separateur = [&] {
        auto* s = new QAction(this);
        s->setSeparator(true);
        ajouter(s);
    };
    separateur();
    auto* ajout = new QAction(SansRaccourci(Format(Traduire(QStringLiteral("Ajouter « %s » au dictionnaire")), {faute.Mot})), this);
    connect(ajout, &QAction::triggered, this, [this, faute] {
        AjouterAuDictionnaire(faute.Mot);
        // The word is recorded before this new pass, which can then clear its underline throughout
        // the editor.
        RelancerOrthographe(FFenetre);
    });
    ajouter(ajout);
    auto* ignorer = new QAction(Traduire(QStringLiteral("Ignorer ce mot")), this);
    connect(ignorer, &QAction::triggered, this, [this, faute] {
        IgnorerMot(faute.Mot);
        RelancerOrthographe(FFenetre);
    });
    ajouter(ignorer);
    separateur();
}

} // namespace zov
