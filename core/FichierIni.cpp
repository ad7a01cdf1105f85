/*
 * Keeps a settings file as a plain list of lines and scans that list afresh for each question,
 * with no parsed table beside it, so untouched lines go back out with their text as read. Loading
 * decodes the bytes and strips the line ends; lookups and edits by name then go through Trouver,
 * whose line indexes hold only until the list next changes. Edits stay in memory until Enregistrer
 * writes them. Modifier joins loading, change and saving under one lock.
 */
#include "core/FichierIni.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/FichiersPartages.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace zov {

namespace {

// A settings file is a few kilobytes; anything far larger is not one.
constexpr qint64 TailleMax = 16 * 1024 * 1024;

bool EstEnTete(const QString& ligne, QString* nom = nullptr)
{
    const QString t = Rogner(ligne);
    // Nothing may follow the closing bracket: "[a] ; note" is no header, so the lines after it
    // stay in the section before.
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    if (nom)
        *nom = Rogner(t.mid(1, t.size() - 2));
    return true;
}

bool EstCle(const QString& ligne, QString* cle = nullptr, QString* valeur = nullptr)
{
    const QString t = Rogner(ligne);
    if (t.isEmpty() || t.startsWith(u';'))
        return false;
    // The first "=" cuts, so "a=b=c" gives key "a" and value "b=c". A header such as "[a=b]" would
    // pass here as a key, which is why Trouver tests EstEnTete first.
    const qsizetype egal = t.indexOf(u'=');
    if (egal < 0)
        return false;
    if (cle)
        *cle = Rogner(t.left(egal));
    if (valeur)
        *valeur = Rogner(t.mid(egal + 1));
    return true;
}

bool Meme(const QString& a, const QString& b) { return Rogner(a).compare(Rogner(b), Qt::CaseInsensitive) == 0; }

// Line by line: one stray byte of another encoding costs its own line, not
// the accents of the whole file.
QString Decoder(QByteArray octets)
{
    if (octets.startsWith("\xEF\xBB\xBF"))
        octets.remove(0, 3);
    QString texte;
    texte.reserve(octets.size());
    qsizetype debut = 0;
    while (debut < octets.size()) {
        qsizetype fin = octets.indexOf('\n', debut);
        fin = fin < 0 ? octets.size() : fin + 1;
        const QByteArrayView ligne(octets.constData() + debut, fin - debut);
        // A stateless decoder counts a sequence cut at the end of its line as an error, instead of
        // carrying it into the next line.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString l = utf8.decode(ligne);
        texte += utf8.hasError() ? QString::fromLatin1(ligne) : l;
        debut = fin;
    }
    return texte;
}

bool NomEcrivable(const QString& nom, bool section)
{
    // A name with blanks around it is refused: reading trims names, so it would come back
    // different.
    const QString t = Rogner(nom);
    if (t.isEmpty() || t != nom)
        return false;
    for (QChar c : t)
        if (c == u'\r' || c == u'\n' || (section ? c == u']' : c == u'='))
            return false;
    // A key starting with ";" would read back as a comment, and key "[a" with value "b]" would
    // write "[a=b]", a header.
    return section || (!t.startsWith(u';') && !t.startsWith(u'['));
}

} // namespace

// The lock is recursive so that code already holding it can call Modifier, which takes it again.
std::recursive_mutex& TxFichierIni::VerrouModifications()
{
    // Never destroyed: a background thread may still write at exit.
    static auto* v = new std::recursive_mutex;
    return *v;
}

TxFichierIni::TxFichierIni(const QString& chemin)
{
    QFile f(chemin);
    if (!f.exists())
        return;
    if (QFileInfo(chemin).isDir())
        throw EZov(Format(Traduire("Le fichier %s ne peut pas être lu : c'est un répertoire."), {chemin}));
    if (!f.open(QIODevice::ReadOnly))
        throw EZov(Format(Traduire("Le fichier %s ne peut pas être lu : %s"), {chemin, f.errorString()}));
    if (f.size() > TailleMax)
        throw EZov(Format(Traduire("Le fichier %s est trop gros pour un fichier de réglages."), {chemin}));
    // What the file holds and one byte more, to see it grow past the limit:
    // a read of the whole limit reserves 16 MB at every read of a setting.
    const QByteArray octets = f.read(std::min(f.size(), TailleMax) + 1);
    if (octets.size() > TailleMax)
        throw EZov(Format(Traduire("Le fichier %s est trop gros pour un fichier de réglages."), {chemin}));
    // A failed read can also return few or no bytes; without this test it would pass for a short
    // file, and the next save would write that over the settings.
    if (f.error() != QFileDevice::NoError)
        throw EZov(Format(Traduire("Le fichier %s ne peut pas être lu : %s"), {chemin, f.errorString()}));
    const QString texte = Decoder(octets);
    if (texte.isEmpty())
        return;
    // One CRLF anywhere decides for the whole file: mixed line ends all become CRLF at the next
    // save.
    FFinLigne = texte.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    FLignes = texte.split(u'\n');
    for (QString& l : FLignes)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // "a" and "b" each ended by a break split into three items. Enregistrer ends each line with a
    // break, so keeping the empty third would add a blank line at every save.
    if (!FLignes.isEmpty() && FLignes.last().isEmpty())
        FLignes.removeLast(); // the final line break
}

bool TxFichierIni::Existe(const QString& chemin)
{
    const QFileInfo i(chemin);
    return !chemin.isEmpty() && i.exists() && !i.isDir();
}

// For section "a" and key "x" in the lines "[a]", "x=1", "[b]", this gives Section 0, Cle 1 and
// Fin 2. What is not found stays at -1.
TxFichierIni::Position TxFichierIni::Trouver(const QString& section, const QString& cle) const
{
    Position p;
    for (int i = 0; i < FLignes.size(); ++i) {
        QString nom;
        if (EstEnTete(FLignes[i], &nom)) {
            if (p.Section >= 0)
                break; // the first section of the name is the one read
            if (Meme(nom, section))
                p.Section = i;
            continue;
        }
        if (p.Section < 0)
            continue;
        QString c;
        if (p.Cle < 0 && EstCle(FLignes[i], &c) && Meme(c, cle))
            p.Cle = i;
    }
    if (p.Section >= 0) {
        p.Fin = p.Section + 1;
        while (p.Fin < FLignes.size() && !EstEnTete(FLignes[p.Fin]))
            ++p.Fin;
    }
    return p;
}

bool TxFichierIni::ACle(const QString& section, const QString& cle) const { return Trouver(section, cle).Cle >= 0; }

QString TxFichierIni::Lire(const QString& section, const QString& cle, const QString& defaut) const
{
    const Position p = Trouver(section, cle);
    if (p.Cle < 0)
        return defaut;
    QString valeur;
    // A key that is there with nothing after "=" gives an empty value, not the default.
    EstCle(FLignes[p.Cle], nullptr, &valeur);
    return valeur;
}

bool TxFichierIni::LireBooleen(const QString& section, const QString& cle, bool defaut) const
{
    bool ok = false;
    const qlonglong n = Lire(section, cle).toLongLong(&ok);
    return ok ? n != 0 : defaut;
}

QStringList TxFichierIni::Cles(const QString& section) const
{
    QStringList r;
    // Only Section and Fin are used here, so the key passed does not matter.
    const Position p = Trouver(section, QString());
    if (p.Section < 0)
        return r;
    for (int i = p.Section + 1; i < p.Fin; ++i) {
        QString c;
        // Of keys that differ only by case the first spelling stays, the one whose value Lire
        // returns.
        if (EstCle(FLignes[i], &c) && !c.isEmpty() &&
            std::none_of(r.cbegin(), r.cend(), [&](const QString& x) { return Meme(x, c); }))
            r << c;
    }
    return r;
}

void TxFichierIni::Ecrire(const QString& section, const QString& cle, const QString& valeur)
{
    // Both refusals come before any change, so a refused call leaves the lines as they were.
    if (!NomEcrivable(section, true) || !NomEcrivable(cle, false))
        throw EZov(Format(Traduire("Le réglage [%s] %s ne peut pas être écrit : son nom est invalide."), {section, cle}));
    if (valeur.size() > LongueurValeurMax)
        throw EZov(Format(Traduire("Le réglage [%s] %s ne peut pas être écrit : sa valeur dépasse %d caractères."),
                          {section, cle, LongueurValeurMax}));
    QString v = valeur;
    // CRLF goes first so that it becomes one blank rather than two.
    v.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    const Position p = Trouver(section, cle);
    if (p.Cle >= 0) {
        // The key keeps the file's spelling but loses the blanks around it: " Nom = 1" becomes
        // "Nom=2".
        QString nom;
        EstCle(FLignes[p.Cle], &nom);
        FLignes[p.Cle] = nom + u'=' + v;
        return;
    }
    const QString ligne = cle + u'=' + v;
    if (p.Section >= 0) {
        // The new key goes after the section's last line that is not blank, which leaves the blank
        // lines before the next header in place. The bound stops at the header when the section is
        // empty.
        int apres = p.Fin;
        while (apres > p.Section + 1 && Rogner(FLignes[apres - 1]).isEmpty())
            --apres;
        FLignes.insert(apres, ligne);
        return;
    }
    if (!FLignes.isEmpty() && !Rogner(FLignes.last()).isEmpty())
        FLignes << QString();
    FLignes << u'[' + section + u']' << ligne;
}

void TxFichierIni::EcrireBooleen(const QString& section, const QString& cle, bool valeur)
{
    Ecrire(section, cle, valeur ? QStringLiteral("1") : QStringLiteral("0"));
}

void TxFichierIni::Effacer(const QString& section, const QString& cle)
{
    // Removing the first key of a name would bring a second one to light, so the search repeats
    // until none is left in that section. The header stays.
    for (;;) {
        const Position p = Trouver(section, cle);
        if (p.Cle < 0)
            return;
        FLignes.removeAt(p.Cle);
    }
}

void TxFichierIni::Enregistrer(const QString& chemin, const QString& nomme) const
{
    const QFileInfo info(chemin);
    const QString dit = nomme.isEmpty() ? chemin : nomme;
    QString raison;
    if (!CreerDossierPartage(info.absolutePath(), raison))
        throw EZov(Format(Traduire("Le répertoire %s n'a pas pu être créé."), {QFileInfo(dit).absolutePath()}));
    QByteArray octets("\xEF\xBB\xBF");
    for (const QString& l : FLignes) {
        octets += l.toUtf8();
        octets += FFinLigne.toLatin1();
    }
    if (octets.size() > TailleMax)
        throw EZov(Format(Traduire("Le fichier %s n'est pas écrit : il serait trop gros pour un fichier de réglages."), {dit}));
    // The common configuration and the markers lie in folders the whole
    // group writes: never written through a link planted at their name.
    if (!EcrireFichierPartage(chemin, octets, raison))
        throw EZov(Format(Traduire("Le fichier %s n'a pas pu être écrit : %s"), {dit, raison}));
}

void TxFichierIni::Modifier(const QString& chemin, const std::function<void(TxFichierIni&)>& changement)
{
    Modifier(chemin, QString(), changement);
}

void TxFichierIni::Modifier(const QString& chemin, const QString& nomme, const std::function<void(TxFichierIni&)>& changement)
{
    // Taken before the file is read: locking only the write would let two threads start from the
    // same old text.
    std::lock_guard<std::recursive_mutex> verrou(VerrouModifications());
    TxFichierIni ini(chemin);
    // If the change throws, nothing is written.
    changement(ini);
    ini.Enregistrer(chemin, nomme);
}

} // namespace zov
