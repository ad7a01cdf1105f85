/*
 * Manages the numbered template files of a type, whose number and label stand both in the file
 * name and in the header. The operations work out a target path from folder, type, number and
 * label, refuse a name already taken, and keep header, file name and stored versions in step.
 * Copies go through one helper that writes without overwriting and then rewrites the header.
 * Reordering is the delicate part: it plans all names in memory first, then moves files in two
 * passes that can be undone.
 */
#include "report/templates/Parametrages.h"

#include "platform/rtl/Fichiers.h"
#include "report/language/Valeur.h"
#include "report/templates/EmpreintesModeles.h"
#include "report/templates/Versions.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <set>

namespace zov::report {

namespace {

// A target's folder as it lies on disk, its own name as asked.
QString Cible(const QString& chemin)
{
    const QString absolu = CheminAbsolu(chemin);
    // Only the folder is resolved on disk. The last part keeps the spelling asked for, so a rename
    // that changes nothing but letter case still has its new name to go to.
    return CheminSurDisque(DossierDe(absolu)) + u'/' + NomFichier(absolu);
}

QString LibelleVide(const QString& libelle)
{
    // Returns the trimmed label; one made of blanks alone raises.
    const QString l = Rogner(libelle);
    if (l.isEmpty())
        throw ExReport(QStringLiteral("Le libellé du paramétrage est vide"));
    return l;
}

[[noreturn]] void NomPris(const QString& cible)
{
    throw ExReport(QStringLiteral("Un paramétrage porte déjà ce nom : %1").arg(NomFichier(cible)));
}

// A copy made without overwriting, its header then given its identity; a
// copy whose header cannot be written does not stay.
void CopierSousIdentite(const QString& source, const QString& cible, const QString& type, int32_t numero,
                        const QString& libelle)
{
    CreerDossier(DossierDe(cible));
    // Versions lying under the target's name belong to an earlier file, and must be out of the way
    // before the new one takes that name.
    MettreDeCoteVersions(cible);
    // A text changed outside the program would become the program's own.
    const QByteArray octets = LireOctets(source);
    // The check receives the very bytes written below, so a source that changes on disk in between
    // cannot enter unchecked.
    ExigerModeleUtilisable(source, &octets);
    // Callers have tested the name already, but a file may have appeared since; this write then
    // fails instead of replacing it.
    if (!EcrireSiAbsent(cible, octets))
        NomPris(cible);
    try {
        // Until this succeeds the copy still carries the source's number and label in its header.
        ReecrireEntete(cible, type, numero, libelle);
    } catch (...) {
        QFile::remove(cible);
        throw;
    }
}

[[noreturn]] void EchecDeplacement(const QString& de, const QString& vers, int erreur)
{
    // The error code comes in as an argument, read by the caller right after the failed move,
    // before other calls can change it.
    throw ExReport(QStringLiteral("Impossible de déplacer %1 vers %2 : %3").arg(de, vers, MessageSysteme(erreur)));
}

} // namespace

QString LibelleFiche(const TxFicheModele& fiche)
{
    const QString l = Rogner(fiche.Libelle);
    return l.isEmpty() ? NomSansExtension(fiche.Fichier) : l;
}

int32_t NumeroLibre(const QString& dossier, const QString& typeEdition)
{
    // The lowest gap wins: with 1, 2 and 4 taken the result is 3. Duplicates count once, and
    // numbers outside 1 to 9 take no place.
    std::set<int32_t> pris;
    for (const auto& f : xListerModeles(dossier, typeEdition))
        pris.insert(f.Numero);
    for (int32_t n = 1; n <= NumerosParType; ++n)
        if (!pris.count(n))
            return n;
    throw ExReport(QStringLiteral("Les neuf numéros de paramétrage du type %1 sont déjà pris dans %2").arg(typeEdition, dossier));
}

QString FichierParametrage(const QString& dossier, const QString& typeEdition, int32_t numero, const QString& libelle)
{
    if (Rogner(dossier).isEmpty())
        throw ExReport(QStringLiteral("Le dossier des modèles manque"));
    if (Rogner(typeEdition).isEmpty())
        throw ExReport(QStringLiteral("Le type d'édition manque"));
    if (numero < 1 || numero > NumerosParType)
        throw ExReport(QStringLiteral("Numéro de paramétrage %1 hors de 1 à %2").arg(numero).arg(NumerosParType));
    QString nom = Rogner(libelle);
    // A blank label is accepted here and replaced, while renaming and duplicating refuse it
    // beforehand.
    if (nom.isEmpty())
        nom = QStringLiteral("Sans nom");
    // Control characters and those Windows forbids in file names become underscores: number 2 with
    // label "Devis A/B" gives "2 Devis A_B.modele". The header keeps the label as typed.
    for (QChar& c : nom)
        if (c.unicode() < 32 || QStringView(u"\"*/:<>?\\|").contains(c))
            c = u'_';
    return dossier + u'/' + Rogner(typeEdition) + u'/' + QStringLiteral("%1 %2.modele").arg(numero).arg(nom);
}

QString RenommerParametrage(const QString& fichier, const QString& dossier, const QString& libelle)
{
    const QString l = LibelleVide(libelle);
    const TxFicheModele fiche = FicheModele(fichier);
    const QString cible = Cible(FichierParametrage(dossier, fiche.TypeEdition, fiche.Numero, l));
    // False when the new name still designates the same file, as when only letter case changes.
    // The file must then not count as its own rival, nor have its own versions put aside.
    const bool autre = !MemeFichier(cible, fichier);
    if (autre && Existe(cible))
        NomPris(cible);
    if (autre)
        MettreDeCoteVersions(cible);
    // The header is rewritten under the old name before the move, so these bytes are needed to put
    // it back if the move fails.
    const QByteArray avant = LireOctets(fichier);
    ReecrireEntete(fichier, fiche.TypeEdition, fiche.Numero, l);
    try {
        RenommerFichier(fichier, cible);
    } catch (...) {
        RemplacerOctets(fichier, avant);
        throw;
    }
    DeplacerVersions({fichier}, {cible});
    return cible;
}

QString DupliquerParametrage(const QString& fichier, const QString& dossier, const QString& libelle)
{
    const QString l = LibelleVide(libelle);
    const TxFicheModele fiche = FicheModele(fichier);
    const int32_t numero = NumeroLibre(dossier, fiche.TypeEdition);
    const QString cible = Cible(FichierParametrage(dossier, fiche.TypeEdition, numero, l));
    // The free number comes from the numbers listed, not from the file names, so the path can
    // still be occupied.
    if (Existe(cible))
        NomPris(cible);
    CopierSousIdentite(fichier, cible, fiche.TypeEdition, numero, l);
    return cible;
}

QString DeplacerParametrage(const QString& fichier, const QString& dossier, int32_t sens)
{
    if (sens != -1 && sens != 1)
        throw ExReport(QStringLiteral("Déplacer un paramétrage : le sens vaut -1 ou +1"));
    const TxFicheModele fiche = FicheModele(fichier);
    const QVector<TxFicheModele> liste = xListerModeles(dossier, fiche.TypeEdition);
    qsizetype position = -1;
    for (qsizetype k = 0; k < liste.size() && position < 0; ++k)
        if (MemeFichier(liste[k].Fichier, fichier))
            position = k;
    if (position < 0)
        throw ExReport(QStringLiteral("Le paramétrage %1 n'est pas dans le dossier des modèles").arg(NomFichier(fichier)));
    // At either end of the list there is nowhere to go: the file stays as it is and its absolute
    // path is returned.
    const qsizetype destination = position + sens;
    if (destination < 0 || destination >= liste.size())
        return CheminAbsolu(fichier);

    // Files trade places but numbers stay with positions. Moving the last of 1, 3, 4 up gives it 3
    // and its neighbour 4; the gap at 2 remains.
    QVector<TxFicheModele> m = liste;
    std::swap(m[position], m[destination]);
    // Numbers out of range or repeated cannot be traded, so the whole list is then numbered from
    // 1: 2, 2, 5 becomes 1, 2, 3. Repeats are sought between neighbours only, which relies on
    // equal numbers being listed side by side.
    bool renumeroter = false;
    for (qsizetype k = 0; k < liste.size(); ++k)
        if (liste[k].Numero < 1 || liste[k].Numero > NumerosParType || (k > 0 && liste[k].Numero == liste[k - 1].Numero))
            renumeroter = true;
    if (renumeroter && liste.size() > NumerosParType)
        throw ExReport(QStringLiteral("Le type %1 a plus de %2 paramétrages : impossible de les renuméroter")
                           .arg(fiche.TypeEdition)
                           .arg(NumerosParType));

    const qsizetype n = m.size();
    QVector<int32_t> numeros(n);
    QStringList cibles, anciens;
    for (qsizetype k = 0; k < n; ++k) {
        numeros[k] = renumeroter ? int32_t(k + 1) : liste[k].Numero;
        cibles.append(Cible(FichierParametrage(dossier, fiche.TypeEdition, numeros[k], LibelleFiche(m[k]))));
        anciens.append(CheminSurDisque(m[k].Fichier));
    }
    for (qsizetype k = 0; k < n; ++k) {
        for (qsizetype j = 0; j < k; ++j)
            if (MemeTexteSansCasse(cibles[j], cibles[k]))
                throw ExReport(QStringLiteral("Deux paramétrages auraient le même fichier : %1").arg(NomFichier(cibles[k])));
        // A target may be occupied by a file of this same list: either it moves away or it is
        // already in place. Any other occupant stops the operation.
        if (Existe(cibles[k]) && std::none_of(anciens.begin(), anciens.end(), [&](const QString& a) { return MemeFichier(a, cibles[k]); }))
            throw ExReport(QStringLiteral("Un autre fichier occupe déjà %1").arg(NomFichier(cibles[k])));
    }
    // Targets that exist belong to listed files, whose versions move with them at the end; only
    // leftovers under unused names are put aside.
    for (const QString& c : cibles)
        if (!Existe(c))
            MettreDeCoteVersions(c);

    QVector<qsizetype> changent;
    for (qsizetype k = 0; k < n; ++k)
        if (numeros[k] != m[k].Numero || cibles[k] != anciens[k])
            changent.push_back(k);

    // Both passes undo themselves on failure: files back under their former
    // names, and the headers whose number was rewritten back to their bytes.
    QVector<QPair<QString, QByteArray>> entetes;
    QVector<QPair<QString, QString>> aLecart; // temporary, former
    QVector<QPair<QString, QString>> arrives; // target, temporary
    try {
        // Everything leaves for a temporary name before anything arrives. With equal labels, "1 A"
        // and "2 A" exchange names, and a direct move would find its target occupied.
        for (qsizetype k : changent) {
            if (numeros[k] != m[k].Numero) {
                const QByteArray octets = LireOctets(anciens[k]);
                ReecrireEntete(anciens[k], fiche.TypeEdition, numeros[k], m[k].Libelle);
                entetes.push_back({anciens[k], octets});
            }
            const QString temporaire = anciens[k] + QStringLiteral(".~zov") + QString::number(k);
            if (!DeplacerSansRemplacer(anciens[k], temporaire))
                EchecDeplacement(anciens[k], temporaire, errno);
            aLecart.push_back({temporaire, anciens[k]});
        }
        for (qsizetype i = 0; i < changent.size(); ++i) {
            const qsizetype k = changent[i];
            CreerDossier(DossierDe(cibles[k]));
            if (!DeplacerSansRemplacer(aLecart[i].first, cibles[k]))
                EchecDeplacement(aLecart[i].first, cibles[k], errno);
            arrives.push_back({cibles[k], aLecart[i].first});
        }
    } catch (...) {
        // Undoing goes backwards: targets to temporary names, then to former names, and the
        // headers last, because their bytes are written under the former paths.
        for (auto it = arrives.crbegin(); it != arrives.crend(); ++it)
            DeplacerSansRemplacer(it->first, it->second);
        for (const auto& [temporaire, ancien] : aLecart)
            if (QFileInfo::exists(temporaire))
                DeplacerSansRemplacer(temporaire, ancien);
        for (const auto& [chemin, octets] : entetes) {
            // A header that cannot be restored does not stop the others, nor hide the first error,
            // which is rethrown.
            try {
                RemplacerOctets(chemin, octets);
            } catch (const Exception&) {
            }
        }
        throw;
    }

    QStringList de, vers;
    for (qsizetype k : changent) {
        de.append(anciens[k]);
        vers.append(cibles[k]);
    }
    // The lists are passed whole, since one path can be both the old name of one file and the new
    // name of another.
    DeplacerEmpreintes(de, vers);
    DeplacerVersions(de, vers);
    return cibles[destination];
}

void SupprimerParametrage(const QString& fichier, const QDateTime& date)
{
    const QString chemin = CheminSurDisque(fichier);
    if (Rogner(fichier).isEmpty() || !QFileInfo(chemin).isFile())
        throw ExReport(QStringLiteral("Modèle introuvable : %1").arg(fichier));
    // Comes before the removal: if it raises, the file is still there.
    VersionnerFichier(chemin, 20, date);
    QFile f(chemin);
    if (!f.remove())
        throw ExReport(QStringLiteral("Impossible de supprimer %1 : %2").arg(fichier, f.errorString()));
    RetirerEmpreinte(chemin);
}

QString ImporterParametrage(const QString& fichierSource, const QString& dossier, const QString& typeEdition)
{
    const QString type = Rogner(typeEdition);
    if (type.isEmpty())
        throw ExReport(QStringLiteral("Importer : le type d'édition manque"));
    const TxFicheModele fiche = FicheModele(fichierSource);
    const QString libelle = LibelleFiche(fiche);
    // The type asked for replaces the one in the source's header; only the label is taken from the
    // source.
    const int32_t numero = NumeroLibre(dossier, type);
    const QString cible = Cible(FichierParametrage(dossier, type, numero, libelle));
    if (Existe(cible))
        NomPris(cible);
    CopierSousIdentite(fichierSource, cible, type, numero, libelle);
    return cible;
}

} // namespace zov::report
