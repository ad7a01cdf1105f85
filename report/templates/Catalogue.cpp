/*
 * Finds, lists, reads and writes the model files of a folder, resolving names without regard to
 * case even where the disk distinguishes it. Listings read just the header of each file through
 * LecteurLignes and FicheModele, then filter and sort the resulting records. Writes, header
 * rewrites and renames go through the shared-file helpers and keep the recorded fingerprints in
 * step with the files. Failures are raised as ExReport, which the listings turn into messages so
 * that one bad file doesn't hide the others.
 */
#include "report/templates/Catalogue.h"
#include "report/templates/EmpreintesModeles.h"

#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"
#include "report/language/Valeur.h"
#include "report/templates/Modele.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace zov::report {

namespace {

// Folds a to z only: accented letters keep their code, so comparisons don't depend on the locale.
char16_t Majuscule(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

bool EstOrigine(const QString& nom) { return MemeTexteSansAccents(nom, QStringLiteral("Origine")); }

// The length test comes first because left() on a shorter text would return it whole.
bool CommencePar(const QString& texte, const QString& debut)
{
    return texte.size() >= debut.size() && MemeTexteSansCasse(texte.left(debut.size()), debut);
}

// Lines of a file read a piece at a time, split at CR LF, LF or CR, so that a
// header is read without the blocks and script after it.
class LecteurLignes {
public:
    explicit LecteurLignes(const QString& fichier) : FFichier(fichier) {}
    bool Ouvrir() { return FFichier.open(QIODevice::ReadOnly); }
    QString Erreur() const { return FFichier.errorString(); }

    // Gives the next line without its ending, or false once the file is used up. A last line
    // without an ending is still given, and a final line break doesn't produce an extra empty
    // line. Splitting on bytes is sound in UTF-8, where CR and LF never occur inside a longer
    // character.
    bool Suivante(QString& ligne)
    {
        for (;;) {
            qsizetype i = FPos;
            while (i < FTampon.size() && FTampon[i] != '\n' && FTampon[i] != '\r')
                ++i;
            if (i < FTampon.size()) {
                // A CR at the end of the piece may be the first half of CR LF.
                if (FTampon[i] == '\r' && i + 1 == FTampon.size() && !FFin) {
                    // FPos hasn't moved, so the same line is scanned again with more bytes behind
                    // it. Without this, a CR LF cut in two by the read would count as two line
                    // ends and add an empty line.
                    Remplir();
                    continue;
                }
                Rendre(ligne, FTampon.mid(FPos, i - FPos));
                FPos = i + 1;
                if (FTampon[i] == '\r' && FPos < FTampon.size() && FTampon[FPos] == '\n')
                    ++FPos;
                return true;
            }
            if (FFin) {
                if (FPos >= FTampon.size())
                    return false;
                Rendre(ligne, FTampon.mid(FPos));
                FPos = FTampon.size();
                return true;
            }
            Remplir();
        }
    }

private:
    void Remplir()
    {
        // Drops the lines already given, so the buffer holds no more than the unfinished line and
        // the new piece. FPos must return to 0 with it.
        FTampon.remove(0, FPos);
        FPos = 0;
        const QByteArray morceau = FFichier.read(4096);
        if (morceau.isEmpty())
            FFin = true;
        FTampon += morceau;
    }
    void Rendre(QString& ligne, QByteArray octets)
    {
        // A byte order mark counts only at the very start of the file; left there, it would stick
        // to the first keyword and hide it.
        if (FPremiere && octets.startsWith("\xEF\xBB\xBF"))
            octets.remove(0, 3);
        FPremiere = false;
        ligne = QString::fromUtf8(octets);
    }

    QFile FFichier;
    QByteArray FTampon;
    qsizetype FPos = 0;
    bool FFin = false;
    bool FPremiere = true;
};

// A line break in a value would end the header line and let the rest read as
// lines of their own: it is written as a space.
QString SurUneLigne(const QString& texte)
{
    QString r = texte;
    r.replace(u'\r', u' ').replace(u'\n', u' ');
    return r;
}

// A type made of letters, digits and underscores is written bare; anything else, the empty text
// included, goes between quotes with inner quotes doubled. So facture_1 stays as it is, and Devis
// "A" becomes "Devis ""A""".
QString ValeurType(const QString& type)
{
    const QString t = SurUneLigne(Rogner(type));
    bool nu = !t.isEmpty();
    for (QChar c : t)
        if (!c.isLetter() && !c.isDigit() && c != u'_')
            nu = false;
    if (nu)
        return t;
    QString r = t;
    r.replace(u'"', QStringLiteral("\"\""));
    return u'"' + r + u'"';
}

// Unlike ValeurType, it quotes in every case and keeps the outer spaces, since a label is free
// text.
QString Entre(const QString& texte)
{
    QString r = SurUneLigne(texte);
    r.replace(u'"', QStringLiteral("\"\""));
    return u'"' + r + u'"';
}

QString Indentation(const QString& ligne)
{
    qsizetype i = 0;
    while (i < ligne.size() && (ligne[i] == u' ' || ligne[i] == u'\t'))
        ++i;
    return ligne.left(i);
}

// Each file has its own try, so an unreadable one is skipped and the rest are still listed.
// Without an error list it is skipped silently.
void Ajouter(QVector<TxFicheModele>& r, const QStringList& fichiers, QStringList* erreurs)
{
    for (const QString& f : fichiers) {
        try {
            r.push_back(FicheModele(f));
        } catch (const Exception& e) {
            if (erreurs)
                erreurs->append(f + QStringLiteral(" : ") + e.Message());
        }
    }
}

// The error code is a parameter because errno may change before the message is built.
[[noreturn]] void EchecDeplacement(const QString& source, const QString& cible, int erreur)
{
    throw ExReport(QStringLiteral("Impossible de déplacer %1 vers %2 : %3")
                       .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(cible),
                            MessageSysteme(erreur)));
}

} // namespace

// The comment goes first, then all after the first space or tab: `  libelle   "Relevé" ; note`
// gives libelle. A semicolon inside a quoted value does no harm here, as only the first word is
// kept.
QString MotCleLigne(const QString& ligne)
{
    QString l = ligne;
    const qsizetype pv = l.indexOf(u';');
    if (pv >= 0)
        l.truncate(pv);
    l = Rogner(l);
    qsizetype i = l.indexOf(u' ');
    if (i >= 0)
        l.truncate(i);
    i = l.indexOf(u'\t');
    if (i >= 0)
        l.truncate(i);
    return SansAccents(l);
}

// Compares UTF-16 codes after folding, and puts the shorter text first when one begins the other:
// "ab" comes before "ABC". It gives the listings the same order on every machine.
int ComparerSansCasse(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = Majuscule(a[i].unicode()), y = Majuscule(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool MemeTexteSansCasse(const QString& a, const QString& b)
{
    return a.size() == b.size() && ComparerSansCasse(a, b) == 0;
}

// Works on the text alone: the path need not exist, and a relative one starts from the current
// directory.
QString CheminAbsolu(const QString& chemin)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(chemin));
}

// Finds the real spelling of a path typed in another case. An exact match returns at once;
// otherwise each part is looked up in its parent folder, so /srv/modeles/a.modele can give
// /srv/Modeles/A.modele. This is the form to hand to file operations.
QString CheminSurDisque(const QString& chemin)
{
    const QString absolu = CheminAbsolu(chemin);
    if (QFileInfo::exists(absolu))
        return absolu;
    const QStringList parties = absolu.split(u'/', Qt::SkipEmptyParts);
    QString courant;
    for (qsizetype k = 0; k < parties.size(); ++k) {
        const QString parent = courant.isEmpty() ? QStringLiteral("/") : courant;
        QString suivant = courant + u'/' + parties[k];
        if (!QFileInfo::exists(suivant)) {
            // Hidden and system entries are included, so that an existing name isn't taken for a
            // missing one.
            const QStringList noms = QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            const auto trouve = std::find_if(noms.begin(), noms.end(),
                                             [&](const QString& n) { return MemeTexteSansCasse(n, parties[k]); });
            if (trouve == noms.end()) {
                // Nothing exists from this part on, so the rest is kept as asked. A file to be
                // created thus lands in the existing folder, whatever case was typed.
                for (qsizetype j = k + 1; j < parties.size(); ++j)
                    suivant += u'/' + parties[j];
                return suivant;
            }
            suivant = courant + u'/' + *trouve;
        }
        courant = suivant;
    }
    return courant.isEmpty() ? QStringLiteral("/") : courant;
}

bool Existe(const QString& chemin)
{
    // An empty path would otherwise resolve to the current directory and be found.
    if (Rogner(chemin).isEmpty())
        return false;
    return QFileInfo::exists(CheminSurDisque(chemin));
}

QString NomFichier(const QString& chemin) { return QFileInfo(chemin).fileName(); }

// Only the last extension goes: a.b.modele gives a.b.
QString NomSansExtension(const QString& chemin) { return QFileInfo(chemin).completeBaseName(); }

// Made absolute first, so that a bare file name gives the current directory.
QString DossierDe(const QString& chemin) { return QFileInfo(CheminAbsolu(chemin)).path(); }

QString TexteUtf8(const QByteArray& octets)
{
    if (octets.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(octets.mid(3));
    return QString::fromUtf8(octets);
}

QByteArray LireOctets(const QString& fichier)
{
    QFile f(CheminSurDisque(fichier));
    if (!f.open(QIODevice::ReadOnly))
        throw ExReport(QStringLiteral("Lecture impossible de %1 : %2").arg(QDir::toNativeSeparators(fichier), f.errorString()));
    QByteArray r = f.readAll();
    // readAll has no failure result of its own: a read that broke off would pass for a shorter
    // file.
    if (f.error() != QFileDevice::NoError)
        throw ExReport(QStringLiteral("Lecture impossible de %1 : %2").arg(QDir::toNativeSeparators(fichier), f.errorString()));
    return r;
}

void RemplacerOctets(const QString& fichier, const QByteArray& octets)
{
    // The write is run by EcrireAvecEmpreinte, which receives the same bytes. A failure leaves the
    // callback as an exception, not as a return value.
    EcrireAvecEmpreinte(fichier, octets, [&] {
        // A dossier's templates are the group's: never written through a link.
        QString raison;
        if (!EcrireFichierPartage(CheminSurDisque(fichier), octets, raison))
            throw ExReport(QStringLiteral("Écriture impossible de %1 : %2").arg(QDir::toNativeSeparators(fichier), raison));
    });
}

void CreerDossier(const QString& dossier)
{
    // A folder existing under another case is reused, not created a second time.
    const QString d = CheminSurDisque(dossier);
    if (QFileInfo(d).isDir())
        return;
    QString raison;
    if (!CreerDossierPartage(d, raison))
        throw ExReport(QStringLiteral("Impossible de créer le dossier %1").arg(QDir::toNativeSeparators(dossier)));
}

// Reads a file no further than the "fin" of its header, which keeps listing a folder cheap. The
// record carries the path as the caller gave it, not the spelling found on disk.
TxFicheModele FicheModele(const QString& fichier)
{
    const QString chemin = CheminSurDisque(fichier);
    if (Rogner(fichier).isEmpty() || !QFileInfo(chemin).isFile())
        throw ExReport(QStringLiteral("Modèle introuvable : %1").arg(fichier));
    LecteurLignes lecteur(chemin);
    if (!lecteur.Ouvrir())
        throw ExReport(QStringLiteral("Lecture impossible de %1 : %2").arg(fichier, lecteur.Erreur()));
    QString ligne;
    qsizetype avant = 0;
    bool trouve = false;
    while (lecteur.Suivante(ligne)) {
        if (MotCleLigne(ligne) == u"modele") {
            trouve = true;
            break;
        }
        ++avant;
    }
    const QString nom = NomFichier(fichier);
    if (!trouve)
        throw ExReport(QStringLiteral("Section modele absente (%1)").arg(nom));
    QString texte(avant, u'\n');
    texte += ligne + u'\n';
    while (lecteur.Suivante(ligne)) {
        texte += ligne + u'\n';
        if (MotCleLigne(ligne) == u"fin")
            break;
    }
    const auto modele = LireModeleTexte(texte, nom);
    return {fichier, modele->TypeEdition, modele->Numero, modele->Libelle};
}

// Blank or missing folders give an empty list, not an error. The paths start with the folder as
// spelled on disk, and the sort makes the result independent of the order of the directory.
QStringList FichiersModele(const QString& dossier)
{
    if (Rogner(dossier).isEmpty())
        return {};
    const QString d = CheminSurDisque(dossier);
    QDir rep(d);
    if (!rep.exists())
        return {};
    QStringList noms = rep.entryList({QStringLiteral("*.modele")}, QDir::Files | QDir::Hidden);
    std::sort(noms.begin(), noms.end(), [](const QString& a, const QString& b) { return ComparerSansCasse(a, b) < 0; });
    QStringList r;
    r.reserve(noms.size());
    for (const QString& n : noms)
        r.append(d + u'/' + n);
    return r;
}

// Looks in the type's own subfolder and in the root. The type written in the header decides, not
// the folder, so a file of another type placed in the subfolder is left out.
QVector<TxFicheModele> xListerModeles(const QString& dossier, const QString& typeEdition, QStringList* erreurs)
{
    if (Rogner(dossier).isEmpty())
        throw ExReport(QStringLiteral("Catalogue : le dossier des modèles manque"));
    if (Rogner(typeEdition).isEmpty())
        throw ExReport(QStringLiteral("Catalogue : le type d'édition manque"));
    QVector<TxFicheModele> lues;
    Ajouter(lues, FichiersModele(dossier + u'/' + typeEdition), erreurs);
    Ajouter(lues, FichiersModele(dossier), erreurs);
    QVector<TxFicheModele> r;
    for (auto& f : lues)
        if (MemeTexteSansAccents(f.TypeEdition, typeEdition))
            r.push_back(std::move(f));
    // Number first, then label, then path, so that files with the same number and label still have
    // a fixed order.
    std::stable_sort(r.begin(), r.end(), [](const TxFicheModele& a, const TxFicheModele& b) {
        if (a.Numero != b.Numero)
            return a.Numero < b.Numero;
        if (const int c = ComparerSansCasse(a.Libelle, b.Libelle))
            return c < 0;
        return ComparerSansCasse(a.Fichier, b.Fichier) < 0;
    });
    return r;
}

QStringList xTypesEdition(const QString& dossier, QStringList* erreurs)
{
    if (Rogner(dossier).isEmpty())
        throw ExReport(QStringLiteral("Catalogue : le dossier des modèles manque"));
    QVector<TxFicheModele> lues;
    Ajouter(lues, FichiersModele(dossier), erreurs);
    const QString d = CheminSurDisque(dossier);
    if (QFileInfo(d).isDir()) {
        QStringList sous = QDir(d).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        std::sort(sous.begin(), sous.end(), [](const QString& a, const QString& b) { return ComparerSansCasse(a, b) < 0; });
        // One level of subfolders is read, and the one holding the originals is left out so that
        // its copies don't add types.
        for (const QString& s : sous)
            if (!EstOrigine(s))
                Ajouter(lues, FichiersModele(d + u'/' + s), erreurs);
    }
    QStringList r;
    for (const auto& f : lues) {
        if (Rogner(f.TypeEdition).isEmpty())
            continue;
        // Of spellings that differ only by accents, the first met is kept; root files are read
        // before the subfolders.
        if (std::none_of(r.begin(), r.end(), [&](const QString& t) { return MemeTexteSansAccents(t, f.TypeEdition); }))
            r.append(f.TypeEdition);
    }
    std::sort(r.begin(), r.end(), [](const QString& a, const QString& b) { return ComparerSansCasse(a, b) < 0; });
    return r;
}

// Computes where the original of a model belongs, without looking at the disk. Under the models
// folder /m, /m/Facture/a.modele gives /m/Origine/Facture/a.modele; elsewhere, /x/a.modele gives
// /x/Origine/a.modele.
QString CheminOrigine(const QString& fichier, const QString& dossierModeles)
{
    if (Rogner(fichier).isEmpty())
        throw ExReport(QStringLiteral("Origine : le modèle n'a pas de fichier"));
    const QString f = CheminAbsolu(fichier);
    if (!Rogner(dossierModeles).isEmpty()) {
        // The final slash keeps /m2/a.modele from passing as a file of /m. A models folder that is
        // the root itself gives "//" and is handled like none.
        const QString d = CheminAbsolu(dossierModeles) + u'/';
        if (d != u"//" && CommencePar(f, d))
            return d + QStringLiteral("Origine/") + f.mid(d.size());
    }
    const QFileInfo i(f);
    return i.path() + QStringLiteral("/Origine/") + i.fileName();
}

bool EstDansOrigine(const QString& fichier, const QString& dossierModeles)
{
    if (Rogner(fichier).isEmpty())
        return false;
    const QString f = CheminAbsolu(fichier);
    if (!Rogner(dossierModeles).isEmpty()) {
        const QString d = CheminAbsolu(dossierModeles) + u'/';
        if (d != u"//" && CommencePar(f, d)) {
            const QString reste = f.mid(d.size());
            // Only a folder counts: without a slash in the rest, the name is that of the file
            // itself.
            const qsizetype barre = reste.indexOf(u'/');
            if (barre > 0 && EstOrigine(reste.left(barre)))
                return true;
        }
    }
    // Outside the models folder, or when its first level is another one, the file's folder and the
    // one above it are tested. That covers both forms CheminOrigine gives for a file or for a file
    // in one type folder.
    const QFileInfo dossier(QFileInfo(f).path());
    return EstOrigine(dossier.fileName()) || EstOrigine(QFileInfo(dossier.path()).fileName());
}

void ReecrireEntete(const QString& fichier, const QString& typeEdition, int32_t numero, const QString& libelle)
{
    if (Rogner(fichier).isEmpty() || !QFileInfo(CheminSurDisque(fichier)).isFile())
        throw ExReport(QStringLiteral("Modèle introuvable : %1").arg(fichier));
    // The bytes that are checked are the very ones rewritten; a second read could bring in a text
    // that was never checked.
    const QByteArray octets = LireOctets(fichier);
    // The program's rewrite would record a text changed outside it as its own.
    ExigerModeleUtilisable(fichier, &octets);
    RemplacerOctets(fichier, EnteteReecrite(octets, NomFichier(fichier), typeEdition, numero, libelle));
}

// Works in memory and changes only the type, numero and libelle lines of the header. The other
// lines keep their text and their own line endings, and a byte order mark is put back.
QByteArray EnteteReecrite(const QByteArray& octets, const QString& nom, const QString& typeEdition, int32_t numero,
                          const QString& libelle)
{
    if (Rogner(typeEdition).isEmpty())
        throw ExReport(QStringLiteral("Le type d'édition manque"));
    const bool bom = octets.size() > 2 && octets.startsWith("\xEF\xBB\xBF");
    const QString texte = QString::fromUtf8(bom ? octets.mid(3) : octets);
    // Serves the inserted lines only: a single CR LF anywhere in the text is enough to choose it.
    const QString fin = texte.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");

    // Two lists of equal length, a line and its ending at the same index. Any insertion must be
    // made in both.
    QStringList lignes, finsLigne;
    qsizetype debut = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i] != u'\n')
            continue;
        QString l = texte.mid(debut, i - debut);
        if (l.endsWith(u'\r')) {
            l.chop(1);
            finsLigne.append(QStringLiteral("\r\n"));
        } else {
            finsLigne.append(QStringLiteral("\n"));
        }
        lignes.append(l);
        debut = i + 1;
    }
    // A last line without an ending gets an empty one, so the file doesn't gain a line break.
    if (debut < texte.size()) {
        lignes.append(texte.mid(debut));
        finsLigne.append(QString());
    }

    qsizetype iModele = -1, iFin = -1, iType = -1, iNumero = -1, iLibelle = -1;
    for (qsizetype k = 0; k < lignes.size(); ++k) {
        const QString mot = MotCleLigne(lignes[k]);
        // Keywords count between "modele" and its "fin" only, and the first of each kind wins. A
        // "type" line in a later block is never touched.
        if (iModele < 0) {
            if (mot == u"modele")
                iModele = k;
            continue;
        }
        if (mot == u"fin") {
            iFin = k;
            break;
        }
        if (mot == u"type" && iType < 0)
            iType = k;
        else if (mot == u"numero" && iNumero < 0)
            iNumero = k;
        else if (mot == u"libelle" && iLibelle < 0)
            iLibelle = k;
    }
    if (iModele < 0)
        throw ExReport(QStringLiteral("Section modele absente (%1)").arg(nom));
    if (iFin < 0)
        throw ExReport(QStringLiteral("Section modele sans « fin » (%1)").arg(nom));

    // New lines take the indentation of the first of these keys found, or two spaces when the
    // header has none.
    const QString retrait = iType >= 0     ? Indentation(lignes[iType])
                            : iNumero >= 0 ? Indentation(lignes[iNumero])
                            : iLibelle >= 0 ? Indentation(lignes[iLibelle])
                                            : QStringLiteral("  ");
    const QString lType = retrait + QStringLiteral("type      ") + ValeurType(typeEdition);
    const QString lNumero = retrait + QStringLiteral("numero    ") + QString::number(numero);
    const QString lLibelle = retrait + QStringLiteral("libelle   ") + Entre(libelle);
    // Existing lines must be replaced before any insertion, which would shift the indices found
    // above.
    if (iType >= 0)
        lignes[iType] = lType;
    if (iNumero >= 0)
        lignes[iNumero] = lNumero;
    if (iLibelle >= 0)
        lignes[iLibelle] = lLibelle;
    // The missing lines go right after "modele", in the order type, numero, libelle.
    qsizetype ou = iModele + 1;
    // With "modele" at 0 and only numero present, at 1, type goes in at 1 and libelle at 2, and
    // numero ends at 3. A "fin" is known to follow, so "modele" has a line ending and the new
    // lines can't run into it.
    auto inserer = [&](const QString& l) {
        lignes.insert(ou, l);
        finsLigne.insert(ou, fin);
        ++ou;
    };
    if (iType < 0)
        inserer(lType);
    if (iNumero < 0)
        inserer(lNumero);
    if (iLibelle < 0)
        inserer(lLibelle);

    QString nouveau;
    nouveau.reserve(texte.size() + 80);
    for (qsizetype k = 0; k < lignes.size(); ++k)
        nouveau += lignes[k] + finsLigne[k];
    QByteArray sortie = nouveau.toUtf8();
    if (bom)
        sortie.prepend("\xEF\xBB\xBF");
    return sortie;
}

// Compares paths as text: two spellings of one path are equal, but links are not followed.
bool MemeFichier(const QString& a, const QString& b)
{
    return MemeTexteSansCasse(CheminAbsolu(a), CheminAbsolu(b));
}

// Moves the file and then its fingerprint, creating the target folder if need be. An existing
// target is refused, except when the two paths differ only by case.
void RenommerFichier(const QString& source, const QString& cible)
{
    const QString s = CheminAbsolu(source), c = CheminAbsolu(cible);
    if (s == c)
        return;
    CreerDossier(DossierDe(c));
    const QString de = CheminSurDisque(s);
    // The folder takes its spelling from the disk, but the name stays as asked: resolving the
    // whole path would bring back the old case and undo a change of case.
    const QString vers = CheminSurDisque(DossierDe(c)) + u'/' + NomFichier(c);
    if (MemeTexteSansCasse(s, c)) {
        // Where the file system ignores case, the new spelling already names the source, so a
        // direct move would find its target taken. The intermediate name avoids that.
        const QString etape = de + QStringLiteral(".~zov");
        if (!DeplacerSansRemplacer(de, etape))
            EchecDeplacement(de, etape, errno);
        if (!DeplacerSansRemplacer(etape, vers)) {
            // Saved before the move back, which may overwrite errno; the message must give the
            // first failure.
            const int erreur = errno;
            DeplacerSansRemplacer(etape, de);
            EchecDeplacement(de, vers, erreur);
        }
        DeplacerEmpreintes({de}, {vers});
        return;
    }
    // Also catches a target that exists under another case, which the move itself would not notice
    // on a disk that distinguishes case. No system call has failed at this point, hence the
    // explicit code.
    if (Existe(vers))
        EchecDeplacement(de, vers, EEXIST);
    if (!DeplacerSansRemplacer(de, vers))
        EchecDeplacement(de, vers, errno);
    // Done last, so a failed move leaves the fingerprint with the file that stayed in place.
    DeplacerEmpreintes({de}, {vers});
}

// Returns true only if this call created the file. A file already there, under any case, gives
// false, and a failed write throws.
bool EcrireSiAbsent(const QString& fichier, const QByteArray& octets)
{
    if (Existe(fichier))
        return false;
    const QString dossier = CheminSurDisque(DossierDe(fichier));
    const QString cible = dossier + u'/' + NomFichier(fichier);
    // Another writer was first: its file keeps its own record.
    struct DejaEcrit {};
    try {
        EcrireAvecEmpreinte(cible, octets, [&] {
            TxFichierPartage f(cible);
            if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
                throw ExReport(
                    QStringLiteral("Écriture impossible de %1 : %2").arg(QDir::toNativeSeparators(fichier), f.errorString()));
            // Tested again because another writer may have come since the first test. The
            // exception leaves EcrireAvecEmpreinte from inside its callback, and the catch below
            // turns it into a plain false.
            if (Existe(cible) || !f.ValiderSansRemplacer())
                throw DejaEcrit();
        });
    } catch (const DejaEcrit&) {
        return false;
    }
    return true;
}

} // namespace zov::report
