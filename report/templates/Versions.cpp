/*
 * Stores, lists, prunes and restores timestamped copies of a template file. The file name of a
 * version carries all its data: stamp, rank within the second, and an optional abandon mark;
 * LireNomVersion reads it and NomVersionLibre makes it, so the two must stay in step. Writes go
 * through Ecrire, which picks a free name, writes without overwriting, then prunes. Restoring
 * checks and reads the chosen version first, saves the present content next, and replaces the
 * template last. The remaining functions move whole versions folders when templates are renamed or
 * deleted.
 */
#include "report/templates/Versions.h"

#include "platform/rtl/Fichiers.h"
#include "report/language/Valeur.h"
#include "report/templates/Catalogue.h"
#include "report/templates/Modele.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace zov::report {

namespace {

const QString Abandon = QStringLiteral("-abandon");
const QString NomSansNom = QStringLiteral("Sans nom (abandons)");

// No bounds check: the caller must ensure that debut + n does not exceed the length. Only ASCII
// digits pass, not the other digits of Unicode.
bool Chiffres(const QString& t, qsizetype debut, qsizetype n)
{
    for (qsizetype i = debut; i < debut + n; ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    return true;
}

QString Tampon(const QDateTime& date) { return date.toString(QStringLiteral("yyyyMMdd-HHmmss")); }

QDateTime DateOuMaintenant(const QDateTime& date) { return date.isValid() ? date : QDateTime::currentDateTime(); }

// ".modele" is seven characters, and the name must be longer, so that chopping seven off always
// leaves something to read.
bool EstExtensionModele(const QString& nom) { return nom.size() > 7 && MemeTexteSansCasse(nom.right(7), QStringLiteral(".modele")); }

// The version files of a folder with their ranks, in no order.
QVector<TxVersionRangee> Lire(const QString& dossier)
{
    QVector<TxVersionRangee> r;
    QDir d(dossier);
    const auto infos = d.entryInfoList({QStringLiteral("*.modele")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& i : infos) {
        if (!EstExtensionModele(i.fileName()))
            continue;
        TxVersionRangee v;
        if (!LireNomVersion(i.fileName().chopped(7), &v.Version.Date, &v.Rang, &v.Version.Abandonnee))
            continue;
        v.Version.Fichier = i.absoluteFilePath();
        v.Version.Taille = i.size();
        r.push_back(v);
    }
    return r;
}

QString Ecrire(const QString& fichier, const QByteArray& octets, int32_t garder, const QDateTime& date, bool abandon)
{
    if (Rogner(fichier).isEmpty())
        throw ExReport(QStringLiteral("Versions : le modèle n'a pas de fichier"));
    if (EstDansOrigine(fichier, QString()))
        return {};
    if (abandon) {
        // Sizes are compared first, so only files of the same length are read. One that cannot be
        // read counts as different, and a new version is written.
        for (const TxVersion& v : VersionsModele(fichier)) {
            if (!v.Abandonnee || v.Taille != octets.size())
                continue;
            try {
                if (LireOctets(v.Fichier) == octets)
                    return v.Fichier;
            } catch (const Exception&) {
            }
        }
    }
    const QDateTime quand = DateOuMaintenant(date);
    CreerDossier(DossierVersions(fichier));
    const QString dossier = CheminSurDisque(DossierVersions(fichier));
    QString ecrit;
    // The name may be taken between its choice and the write, so each try asks for a free one
    // again. After 100 failures the function raises instead of looping for ever.
    for (int essai = 0; essai < 100 && ecrit.isEmpty(); ++essai) {
        const QString chemin = dossier + u'/' + NomVersionLibre(dossier, quand, abandon);
        if (EcrireSiAbsent(chemin, octets))
            ecrit = chemin;
    }
    if (ecrit.isEmpty())
        throw ExReport(QStringLiteral("Versions : impossible d'écrire une version dans %1").arg(QDir::toNativeSeparators(dossier)));
    // Zero or less means no limit. Only versions of the same kind count, and the one just written
    // is skipped even if its date makes it the oldest. With garder = 3 and four earlier versions,
    // the two newest stay (counts 1 and 2) and the other two go, which leaves three in all.
    if (garder > 0) {
        int32_t gardees = 0;
        for (const TxVersion& v : VersionsModele(fichier)) {
            if (v.Abandonnee != abandon || v.Fichier == ecrit)
                continue;
            if (++gardees > garder - 1)
                QFile::remove(v.Fichier);
        }
    }
    return ecrit;
}

bool DossierVide(const QString& dossier)
{
    return QDir(dossier).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A set-aside folder merged into an existing versions folder: a taken version
// name takes a free one of its date and kind; any other taken name stays.
void Fusionner(const QString& de, const QString& vers)
{
    const QStringList noms = QDir(de).entryList(QDir::Files | QDir::Hidden);
    for (const QString& n : noms) {
        QString cible = vers + u'/' + n;
        if (Existe(cible)) {
            QDateTime date;
            bool abandon = false;
            if (!EstExtensionModele(n) || !LireNomVersion(n.chopped(7), &date, nullptr, &abandon))
                continue;
            cible = vers + u'/' + NomVersionLibre(vers, date, abandon);
        }
        DeplacerSansRemplacer(de + u'/' + n, cible);
    }
    // rmdir removes only an empty folder, so files that kept their taken names, or failed to move,
    // stay in the set-aside folder.
    QDir().rmdir(de);
}

} // namespace

// Reads "yyyyMMdd-HHmmss", then an optional "-n" rank, then an optional "-abandon": a name ending
// in "-3-abandon" gives rank 3 and abandoned. The results are written only once the whole name is
// accepted, so a false return leaves the caller's variables as they were.
bool LireNomVersion(const QString& nom, QDateTime* date, int32_t* rang, bool* abandon)
{
    QString n = nom;
    const bool ab = n.size() > Abandon.size() && MemeTexteSansCasse(n.right(Abandon.size()), Abandon);
    if (ab)
        n.chop(Abandon.size());
    // Eight digits, a dash and six digits make the 15 characters of the stamp.
    if (n.size() < 15 || !Chiffres(n, 0, 8) || n[8] != u'-' || !Chiffres(n, 9, 6))
        return false;
    // Digits alone are not enough: a month 13 or an hour 25 gives an invalid date or time and is
    // refused.
    const QDate jour = QDate::fromString(n.left(8), QStringLiteral("yyyyMMdd"));
    const QTime heure = QTime::fromString(n.mid(9, 6), QStringLiteral("HHmmss"));
    if (!jour.isValid() || !heure.isValid())
        return false;
    int32_t r = 1;
    const QString reste = n.mid(15);
    if (!reste.isEmpty()) {
        // A dash and one to six digits, so toInt cannot overflow. Rank 1 is written without a
        // suffix, which is why "-1" is refused below.
        if (reste.size() < 2 || reste.size() > 7 || reste[0] != u'-' || !Chiffres(reste, 1, reste.size() - 1))
            return false;
        r = reste.mid(1).toInt();
        if (r < 2)
            return false;
    }
    if (date)
        *date = QDateTime(jour, heure);
    if (rang)
        *rang = r;
    if (abandon)
        *abandon = ab;
    return true;
}

QString DossierVersions(const QString& fichier)
{
    if (Rogner(fichier).isEmpty())
        throw ExReport(QStringLiteral("Versions : le modèle n'a pas de fichier"));
    return DossierDe(fichier) + QStringLiteral("/Versions/") + NomSansExtension(fichier);
}

QVector<TxVersionRangee> VersionsRangees(const QString& fichier)
{
    const QString dossier = CheminSurDisque(DossierVersions(fichier));
    if (!QFileInfo(dossier).isDir())
        return {};
    QVector<TxVersionRangee> r = Lire(dossier);
    // The rank settles versions of the same second. The path comes last, so that the order does
    // not depend on how the folder was listed.
    std::sort(r.begin(), r.end(), [](const TxVersionRangee& a, const TxVersionRangee& b) {
        if (a.Version.Date != b.Version.Date)
            return a.Version.Date > b.Version.Date;
        if (a.Rang != b.Rang)
            return a.Rang > b.Rang;
        return ComparerSansCasse(a.Version.Fichier, b.Version.Fichier) > 0;
    });
    return r;
}

QVector<TxVersion> VersionsModele(const QString& fichier)
{
    QVector<TxVersion> r;
    for (const auto& v : VersionsRangees(fichier))
        r.push_back(v.Version);
    return r;
}

// Starts after the highest rank already present for that second, so a gap left by a deleted
// version is not filled and a later version still sorts as newer. With ranks 1 and 3 present, r is
// 3 and the first candidate ends in "-4"; with none, r is 0 and the bare stamp is tried.
QString NomVersionLibre(const QString& dossierVersions, const QDateTime& date, bool abandon)
{
    const QString tampon = Tampon(DateOuMaintenant(date));
    const QString dossier = CheminSurDisque(dossierVersions);
    int32_t r = 0;
    if (QFileInfo(dossier).isDir()) {
        const QStringList noms = QDir(dossier).entryList({tampon + QStringLiteral("*.modele")}, QDir::Files | QDir::Hidden);
        for (const QString& n : noms) {
            int32_t rang = 0;
            if (EstExtensionModele(n) && MemeTexteSansCasse(n.left(tampon.size()), tampon)
                && LireNomVersion(n.chopped(7), nullptr, &rang, nullptr))
                r = std::max(r, rang);
        }
    }
    for (;; ++r) {
        const QString base = r == 0 ? tampon : tampon + u'-' + QString::number(r + 1);
        const QString candidat = base + (abandon ? Abandon : QString()) + QStringLiteral(".modele");
        const QString autre = base + (abandon ? QString() : Abandon) + QStringLiteral(".modele");
        // Both the plain and the abandoned form must be free, so the two kinds never share a rank
        // within one second.
        if (!Existe(dossier + u'/' + candidat) && !Existe(dossier + u'/' + autre))
            return candidat;
    }
}

QString EcrireVersion(const QString& fichier, const QByteArray& octets, int32_t garder, const QDateTime& date)
{
    return Ecrire(fichier, octets, garder, date, false);
}

QString EcrireVersionAbandon(const QString& fichier, const QByteArray& octets, int32_t garder, const QDateTime& date)
{
    return Ecrire(fichier, octets, garder, date, true);
}

QString VersionnerFichier(const QString& fichier, int32_t garder, const QDateTime& date)
{
    // Nothing to save gives an empty result here, whereas Ecrire raises on an empty path.
    if (Rogner(fichier).isEmpty() || !QFileInfo(CheminSurDisque(fichier)).isFile() || EstDansOrigine(fichier, QString()))
        return {};
    return EcrireVersion(fichier, LireOctets(fichier), garder, date);
}

QString VersionDe(const QString& fichier, const QString& version)
{
    const QString v = CheminAbsolu(version);
    const QString nom = NomFichier(v);
    // The folder and the name are both checked before the file is looked for, so a path from
    // elsewhere is refused as not being a version, whether it exists or not.
    if (!MemeTexteSansCasse(DossierDe(v), DossierVersions(fichier)) || !EstExtensionModele(nom)
        || !LireNomVersion(nom.chopped(7)))
        throw ExReport(QStringLiteral("%1 n'est pas une version de %2").arg(nom, NomFichier(fichier)));
    if (!QFileInfo(CheminSurDisque(v)).isFile())
        throw ExReport(QStringLiteral("Version introuvable : %1").arg(QDir::toNativeSeparators(v)));
    return v;
}

TxIdentiteVersion LireVersion(const QString& version)
{
    TxIdentiteVersion r;
    r.Octets = LireOctets(version);
    try {
        const auto modele = LireModeleTexte(TexteUtf8(r.Octets), NomFichier(version));
        r.TypeEdition = modele->TypeEdition;
        r.Numero = modele->Numero;
        r.Libelle = modele->Libelle;
    } catch (const ExReport& e) {
        throw ExReport(QStringLiteral("La version %1 ne se lit pas, rien n'a changé : %2").arg(NomFichier(version), e.Message()));
    }
    return r;
}

QString RevenirAVersion(const QString& fichier, const QString& version, int32_t garder, const QString& texteCourant,
                        const QDateTime& date)
{
    if (Rogner(fichier).isEmpty())
        throw ExReport(QStringLiteral("Revenir à une version : le modèle n'a pas de fichier"));
    const QString f = CheminAbsolu(fichier);
    if (EstDansOrigine(f, QString()))
        throw ExReport(QStringLiteral("Le paramétrage d'origine %1 ne se modifie pas : il n'a pas de versions").arg(NomFichier(f)));
    if (Rogner(version).isEmpty())
        throw ExReport(QStringLiteral("Revenir à une version : aucune version choisie"));
    // The version is located and fully parsed before anything is written, so a bad one leaves the
    // template and its versions untouched.
    const QString v = VersionDe(f, version);
    const TxIdentiteVersion lue = LireVersion(v);

    const bool existe = QFileInfo(CheminSurDisque(f)).isFile();
    QByteArray actuel;
    bool avecEntete = false;
    TxFicheModele ancienne;
    if (existe) {
        actuel = LireOctets(f);
        try {
            // A present file whose header does not read can still be replaced; the restored
            // version then keeps its own header.
            ancienne = FicheModele(f);
            avecEntete = true;
        } catch (const Exception&) {
        }
    }
    const QByteArray courant = texteCourant.isEmpty() ? QByteArray() : texteCourant.toUtf8();
    // Nothing changes only if the disk already holds the version and the text being edited, when
    // given, is the same too.
    if (existe && actuel == lue.Octets && (courant.isEmpty() || courant == actuel))
        return {};

    const bool courantDiffere = !courant.isEmpty() && (!existe || courant != actuel);
    // Two versions may be written below. With a limit of 1, writing the second would prune the
    // first, which is the one returned to the caller, so the limit becomes 2 for this call.
    const int32_t limite = (garder == 1 && existe && courantDiffere) ? 2 : garder;
    const QDateTime quand = DateOuMaintenant(date);
    QString r;
    // The disk content goes first and the edited text second: with the same stamp the text gets
    // the higher rank and is listed as the newer.
    if (existe)
        r = EcrireVersion(f, actuel, limite, quand);
    if (courantDiffere)
        EcrireVersion(f, courant, limite, quand);
    CreerDossier(DossierDe(f));
    RemplacerOctets(f, lue.Octets);
    // The version may carry an older type, number or label; the template keeps the ones it had
    // before the restore. The header is rewritten only if it differs, so otherwise the file stays
    // byte for byte the version.
    if (avecEntete) {
        bool pareille = false;
        try {
            const TxFicheModele nouvelle = FicheModele(f);
            pareille = nouvelle.TypeEdition == ancienne.TypeEdition && nouvelle.Numero == ancienne.Numero
                       && nouvelle.Libelle == ancienne.Libelle;
        } catch (const Exception&) {
        }
        if (!pareille)
            ReecrireEntete(f, ancienne.TypeEdition, ancienne.Numero, ancienne.Libelle);
    }
    return r;
}

QString MettreDeCoteVersions(const QString& fichier)
{
    if (Rogner(fichier).isEmpty())
        return {};
    const QString f = CheminAbsolu(fichier);
    // While the file exists, its versions still belong to it. The folder of unnamed abandoned
    // texts has no template of its own, so it is left in place.
    if (Existe(f) || EstDossierAbandons(f))
        return {};
    const QString versions = CheminSurDisque(DossierVersions(f));
    if (!QFileInfo(versions).isDir() || DossierVide(versions))
        return {};
    const QString base = NomSansExtension(f);
    const QString parent = DossierDe(versions);
    QString candidat;
    for (int n = 2;; ++n) {
        const QString suffixe = QStringLiteral(" (%1)").arg(n);
        candidat = parent + u'/' + base + suffixe;
        // The name must be free as a template too; otherwise the folder set aside would become the
        // versions of that other template.
        if (!Existe(candidat) && !Existe(DossierDe(f) + u'/' + base + suffixe + QStringLiteral(".modele")))
            break;
    }
    // Left in place, the old versions would pass to a new template of the same name, hence the
    // exception.
    if (!DeplacerSansRemplacer(versions, candidat))
        throw ExReport(QStringLiteral("Les versions du paramétrage supprimé « %1 » ne se mettent pas de côté (%2) : rien n'est créé à ce nom")
                           .arg(base, MessageSysteme(errno)));
    return candidat;
}

void DeplacerVersions(const QStringList& sources, const QStringList& cibles)
{
    struct Ecart {
        QString Origine, DeCote, Cible;
    };
    QVector<Ecart> ecarts;
    const qsizetype n = std::min(sources.size(), cibles.size());
    // Two passes: every folder first goes to a temporary name, then to its target. When A and B
    // swap names, a single pass would find B's folder still in the way of A's and merge the two.
    // The comparison of paths is exact, so a change of case alone is also carried out.
    for (qsizetype k = 0; k < n; ++k) {
        try {
            const QString s = CheminAbsolu(sources[k]), c = CheminAbsolu(cibles[k]);
            if (s == c)
                continue;
            const QString versions = CheminSurDisque(DossierVersions(s));
            if (!QFileInfo(versions).isDir())
                continue;
            const QString deCote = versions + QStringLiteral(".~zov") + QString::number(k);
            if (DeplacerSansRemplacer(versions, deCote))
                ecarts.push_back({versions, deCote, DossierVersions(c)});
        } catch (const Exception&) {
        }
    }
    for (const Ecart& e : ecarts) {
        try {
            CreerDossier(DossierDe(e.Cible));
            const QString cible = CheminSurDisque(e.Cible);
            if (!QFileInfo::exists(cible)) {
                // If the final move fails, the folder goes back to its first name, so the versions
                // are not stranded under the temporary one.
                if (!DeplacerSansRemplacer(e.DeCote, cible))
                    DeplacerSansRemplacer(e.DeCote, e.Origine);
            } else {
                Fusionner(e.DeCote, cible);
            }
        } catch (const Exception&) {
        }
    }
}

// Only builds the path and creates nothing. EstDossierAbandons recognises the base name used here.
QString FichierSansNom(const QString& dossier, const QString& typeEdition)
{
    if (Rogner(dossier).isEmpty())
        throw ExReport(QStringLiteral("Sans nom : le dossier des modèles manque"));
    if (Rogner(typeEdition).isEmpty())
        throw ExReport(QStringLiteral("Sans nom : le type d'édition manque"));
    return CheminAbsolu(dossier + u'/' + Rogner(typeEdition) + u'/' + NomSansNom + QStringLiteral(".modele"));
}

bool EstDossierAbandons(const QString& chemin)
{
    return MemeTexteSansCasse(NomSansExtension(chemin), NomSansNom);
}

} // namespace zov::report
