/*
 * Turns a style's family, bold and italic flags into a loaded TrueType font and measures text with
 * it. The first lookup scans the font folders, reads the headers of the .ttf files and builds an
 * index from key to path; PoliceDuStyle tries the style's variants against that index, loads the
 * file it finds and remembers the answer, a null one included. The shared state sits behind a
 * mutex that is not recursive, so functions that need both PoliceDuStyle and the state call
 * PoliceDuStyle before they lock. DefinirDossiersPolices resets the state but retires loaded fonts
 * instead of deleting them, because callers hold bare pointers.
 */
#include "report/output/Polices.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Polices.h"
#include "platform/rtl/Texte.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace zov::report {

namespace {

// Verrou guards the other members. An absent Fichiers means the index has yet to be built, while
// an empty hash means a scan found nothing and is not repeated. DesStyles and Motifs are keyed by
// the requested style; Chargees is keyed by path, so styles served by one file share one font
// object.
struct TxEtatPolices {
    std::mutex Verrou;
    std::optional<QStringList> Dossiers; // the system's until set
    std::optional<QHash<QString, QString>> Fichiers; // key -> path, built once
    std::map<QString, std::unique_ptr<TxPoliceTrueType>> Chargees; // by path
    QHash<QString, const TxPoliceTrueType*> DesStyles; // null: no usable font
    QHash<QString, QString> Motifs;
    // Fonts of a forgotten cache, kept for whoever still holds them.
    std::vector<std::unique_ptr<TxPoliceTrueType>> Retirees;
};

TxEtatPolices& Etat()
{
    static TxEtatPolices e;
    return e;
}

// What the index needs of a font file: its family and style, read from the
// directory, head and name tables only.
bool LireEntetePolice(const QString& chemin, QString& famille, bool& gras, bool& italique)
{
    try {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray entete = f.read(12);
        if (entete.size() < 12)
            return false;
        // Font files are big-endian. The cast to uint8_t comes first because a signed char such as
        // 0xFF would otherwise spread its sign over the high byte.
        auto u16 = [](const QByteArray& o, qsizetype p) {
            return uint16_t((uint8_t(o[p]) << 8) | uint8_t(o[p + 1]));
        };
        auto u32 = [&](const QByteArray& o, qsizetype p) { return (uint32_t(u16(o, p)) << 16) | u16(o, p + 2); };
        const uint32_t version = u32(entete, 0);
        if (version != 0x00010000 && version != 0x74727565) // "true"
            return false;
        const uint16_t nbTables = u16(entete, 4);
        // The count also bounds the next read: 200 entries of 16 bytes make 3200 bytes at most.
        if (nbTables < 1 || nbTables > 200)
            return false;
        const QByteArray repertoire = f.read(16 * nbTables);
        if (repertoire.size() < 16 * nbTables)
            return false;
        uint32_t name = 0, longueurName = 0, head = 0, longueurHead = 0;
        for (int i = 0; i < nbTables; ++i) {
            const QByteArray tag = repertoire.mid(16 * i, 4);
            if (tag == "name") {
                name = u32(repertoire, 16 * i + 8);
                longueurName = u32(repertoire, 16 * i + 12);
            } else if (tag == "head") {
                head = u32(repertoire, 16 * i + 8);
                longueurHead = u32(repertoire, 16 * i + 12);
            }
        }
        // A table missing from the directory still has length 0 and is refused here. The cap of 4
        // MiB is checked before the length, which comes from the file, sizes a read.
        if (longueurName == 0 || longueurName > 4194304 || longueurHead < 54)
            return false;
        if (!f.seek(head))
            return false;
        const QByteArray tableHead = f.read(54);
        if (tableHead.size() < 54)
            return false;
        // In head, macStyle is at byte 44: bit 0 is bold, bit 1 italic.
        const uint16_t macStyle = u16(tableHead, 44);
        if (!f.seek(name))
            return false;
        const QByteArray tableName = f.read(longueurName);
        if (tableName.size() < qsizetype(longueurName))
            return false;
        // The buffer holds the name table alone, hence the start at 0; name 1 is the family.
        famille = TxPoliceTrueType::LireNom(tableName, 0, 1);
        gras = macStyle & 1;
        italique = macStyle & 2;
        return !famille.isEmpty();
    } catch (const std::exception&) {
        // An exception let through would end the scan of every folder; false leaves out just this
        // file.
        return false;
    }
}

QStringList FichiersTtf(const QString& dossier)
{
    QStringList r;
    // Without the FollowSymlinks flag the iterator does not enter linked folders, so a cycle of
    // links cannot make the scan endless.
    QDirIterator it(dossier, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        if (chemin.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive))
            r << chemin;
    }
    // The listing's order is the file system's: sorted, the first file of a
    // key is the same on every run.
    std::sort(r.begin(), r.end());
    return r;
}

// Call it with the lock held. The first file of a key is kept, so an earlier folder wins over a
// later one. The index is built aside and stored at the end, so an exception on the way leaves
// Fichiers absent.
void IndexerPolices(TxEtatPolices& e)
{
    QHash<QString, QString> index;
    const QStringList dossiers = e.Dossiers ? *e.Dossiers : DossiersPolicesSysteme();
    for (const QString& dossier : dossiers) {
        if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
            continue;
        for (const QString& chemin : FichiersTtf(dossier)) {
            QString famille;
            bool gras = false, italique = false;
            if (!LireEntetePolice(chemin, famille, gras, italique))
                continue;
            const QString cle = ClePolice(famille, gras, italique);
            if (!index.contains(cle))
                index.insert(cle, chemin);
        }
    }
    // A face without a file of its own takes its metric twin's, variant by
    // variant (Arial on Liberation Sans): text measured and embedded under
    // its name lays out as on a workstation that has it. A real file wins.
    for (const QString& face : FacesJumelles()) {
        const QString jumelle = JumelleMetrique(face);
        // Bit 0 of v is bold and bit 1 italic, so 0 to 3 are regular, bold, italic and bold
        // italic. A variant that the twin lacks stays absent for the face too.
        for (int v = 0; v < 4; ++v) {
            const QString cle = ClePolice(face, v & 1, v & 2);
            const QString chemin = index.value(ClePolice(jumelle, v & 1, v & 2));
            if (!index.contains(cle) && !chemin.isEmpty())
                index.insert(cle, chemin);
        }
    }
    e.Fichiers = std::move(index);
}

// Call it with the lock held; the reference is good until DefinirDossiersPolices resets the index.
const QHash<QString, QString>& Index(TxEtatPolices& e)
{
    if (!e.Fichiers)
        IndexerPolices(e);
    return *e.Fichiers;
}

// The (bold, italic) pairs to try, the requested one first.
QVector<std::pair<bool, bool>> VariantesStyle(bool gras, bool italique)
{
    // Bold italic gives bold italic, bold, italic, regular; bold gives bold, regular; regular
    // gives itself alone. A style can thus lose an attribute, which may then be simulated, but
    // never gains one it did not ask for.
    QVector<std::pair<bool, bool>> r{{gras, italique}};
    if (gras && italique)
        r << std::pair{true, false} << std::pair{false, true};
    if (gras || italique)
        r << std::pair{false, false};
    return r;
}

// Under the lock. Null, with the reason, when the file cannot serve.
const TxPoliceTrueType* ChargerPoliceFichier(TxEtatPolices& e, const QString& chemin, QString& motif)
{
    // Only successes are kept by path. A refused file is tried again on the next call, unless
    // PoliceDuStyle has already stored the null answer for the style.
    const auto it = e.Chargees.find(chemin);
    if (it != e.Chargees.end())
        return it->second.get();
    try {
        std::unique_ptr<TxPoliceTrueType> p = TxPoliceTrueType::Charger(chemin);
        if (!p->Incorporable()) {
            motif = QStringLiteral("son fichier n'autorise pas l'incorporation dans un document");
            return nullptr;
        }
        // The pointer is taken before the move empties p. It stays good as the map grows, since
        // the map stores the owner and not the font itself.
        const TxPoliceTrueType* r = p.get();
        e.Chargees.emplace(chemin, std::move(p));
        return r;
    } catch (const Exception& x) {
        motif = QStringLiteral("son fichier ne se lit pas (%1)").arg(x.Message());
        return nullptr;
    }
}

} // namespace

// "DejaVu Sans" in italic gives "dejavu sans|01". The index and the lookups both build their keys
// here, so a change applies to both sides at once.
QString ClePolice(const QString& famille, bool gras, bool italique)
{
    QString cle = Rogner(QStringView(famille)).toString().toLower();
    cle.reserve(cle.size() + 3);
    cle.append(QLatin1Char('|'));
    cle.append(gras ? QLatin1Char('1') : QLatin1Char('0'));
    cle.append(italique ? QLatin1Char('1') : QLatin1Char('0'));
    return cle;
}

bool EstArialOuHelvetica(const QString& police)
{
    const QStringView p = Rogner(QStringView(police));
    return p.isEmpty() || p.compare(QLatin1String("arial"), Qt::CaseInsensitive) == 0
        || p.compare(QLatin1String("helvetica"), Qt::CaseInsensitive) == 0;
}

// Takes the lock itself: calling it with the lock already held would deadlock.
const TxPoliceTrueType* PoliceDuStyle(const TxStyle& style)
{
    if (EstArialOuHelvetica(style.Police))
        return nullptr;
    TxEtatPolices& e = Etat();
    std::lock_guard verrou(e.Verrou);
    const QString cle = ClePolice(style.Police, style.Gras, style.Italique);
    // A stored null counts as an answer, so an unusable family is not searched or loaded again.
    const auto trouve = e.DesStyles.constFind(cle);
    if (trouve != e.DesStyles.constEnd())
        return trouve.value();

    const QHash<QString, QString>& index = Index(e);
    const TxPoliceTrueType* police = nullptr;
    QString motif;
    bool vue = false;
    // The first variant that has a file decides. If that file is refused, the loop still stops:
    // the style gets no font, and the reason given is the one for that file.
    for (const auto& [gras, italique] : VariantesStyle(style.Gras, style.Italique)) {
        const QString chemin = index.value(ClePolice(style.Police, gras, italique));
        if (chemin.isEmpty())
            continue;
        vue = true;
        police = ChargerPoliceFichier(e, chemin, motif);
        break;
    }
    // None of the tried variants has a file. The regular one is always among those tried, so
    // probing 1 to 3 is enough to tell a family that lacks this variant from one that is not
    // installed.
    if (!vue) {
        bool autre = false;
        for (int v = 1; v < 4; ++v)
            autre = autre || index.contains(ClePolice(style.Police, v & 1, v & 2));
        if (autre)
            motif = QStringLiteral("le poste n'a pas sa variante")
                  + (style.Gras && style.Italique ? QStringLiteral(" gras italique")
                     : style.Gras                 ? QStringLiteral(" gras")
                     : style.Italique             ? QStringLiteral(" italique")
                                                  : QStringLiteral(" normale"));
        else
            motif = QStringLiteral("introuvable sur ce poste (aucun fichier .ttf)");
    }
    // The answer is stored whether null or not, and a reason goes in only beside a null.
    e.DesStyles.insert(cle, police);
    if (!police)
        e.Motifs.insert(cle, motif);
    return police;
}

// Arial is looked up straight in the index because PoliceDuStyle answers null for it. The path may
// be that of the metric twin. No other variant is tried, and the reason for a failed load is
// dropped.
const TxPoliceTrueType* PoliceOuArial(const TxStyle& style)
{
    if (const TxPoliceTrueType* p = PoliceDuStyle(style))
        return p;
    TxEtatPolices& e = Etat();
    std::lock_guard verrou(e.Verrou);
    const QString chemin = Index(e).value(ClePolice(QStringLiteral("Arial"), style.Gras, style.Italique));
    if (chemin.isEmpty())
        return nullptr;
    QString motif;
    return ChargerPoliceFichier(e, chemin, motif);
}

// The call to PoliceDuStyle does more than test: it fills Motifs for this key before the reason is
// read below.
QString MotifPoliceRemplacee(const TxStyle& style)
{
    if (EstArialOuHelvetica(style.Police) || PoliceDuStyle(style))
        return {};
    TxEtatPolices& e = Etat();
    std::lock_guard verrou(e.Verrou);
    return e.Motifs.value(ClePolice(style.Police, style.Gras, style.Italique));
}

// Compares the request with the loaded font's own flag, so a bold style served by a regular or
// italic file answers true.
bool GrasSimule(const TxStyle& style)
{
    const TxPoliceTrueType* p = PoliceDuStyle(style);
    return p && style.Gras && !p->Gras();
}

bool ItaliqueSimule(const TxStyle& style)
{
    const TxPoliceTrueType* p = PoliceDuStyle(style);
    return p && style.Italique && !p->Italique();
}

bool AvancesTexte(const QString& texte, const TxStyle& style, QVector<double>& avances)
{
    const TxPoliceTrueType* p = PoliceDuStyle(style);
    if (!p) {
        avances.clear();
        return false;
    }
    avances = p->AvancesMille(texte);
    // The second unit of a surrogate pair must keep its 0, or the pair would be widened twice. For
    // "A" followed by one pair, the three units gain 32, 32 and 0.
    if (style.Gras && !p->Gras())
        for (qsizetype i = 0; i < avances.size(); ++i)
            if (!(i > 0 && texte[i].isLowSurrogate() && texte[i - 1].isHighSurrogate()))
                avances[i] += 32;
    return true;
}

double LargeurMilleDansPolice(const TxPoliceTrueType& police, const QString& texte, const TxStyle& style)
{
    double mille = police.LargeurMille(texte);
    if (style.Gras && !police.Gras()) {
        // Counts characters rather than units so that the total matches AvancesTexte: "A" and one
        // pair are 3 units less 1, so 64 more.
        qsizetype unites = texte.size();
        for (qsizetype i = 1; i < texte.size(); ++i)
            if (texte[i].isLowSurrogate() && texte[i - 1].isHighSurrogate())
                --unites;
        mille += 32.0 * double(unites);
    }
    return mille;
}

double LargeurTexteMille(const QString& texte, const TxStyle& style)
{
    const TxPoliceTrueType* p = PoliceDuStyle(style);
    return p ? LargeurMilleDansPolice(*p, texte, style) : 0;
}

QStringList DossiersPolicesSysteme()
{
    const QString maison = QDir::homePath();
    QString donnees = qEnvironmentVariable("XDG_DATA_HOME");
    // A variable that is unset and one that is empty both lead to the default.
    if (donnees.isEmpty())
        donnees = maison + QStringLiteral("/.local/share");
    return {QStringLiteral("/usr/share/fonts"), QStringLiteral("/usr/local/share/fonts"),
            donnees + QStringLiteral("/fonts"), maison + QStringLiteral("/.fonts")};
}

// An empty list counts as set: nothing is scanned, and the system's folders do not come back. The
// new index is built at the next lookup.
void DefinirDossiersPolices(const QStringList& dossiers)
{
    TxEtatPolices& e = Etat();
    std::lock_guard verrou(e.Verrou);
    e.Dossiers = dossiers;
    e.Fichiers.reset();
    // The owners move out before the map is cleared; clearing first would destroy fonts that
    // callers still point to.
    for (auto& [chemin, police] : e.Chargees)
        e.Retirees.push_back(std::move(police));
    e.Chargees.clear();
    e.DesStyles.clear();
    e.Motifs.clear();
}

} // namespace zov::report
