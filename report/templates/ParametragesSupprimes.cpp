/*
 * Finds version folders whose template file is gone and makes a new template from one of their
 * versions. The listing scans the type's folder, then the templates folder itself, and keeps
 * unnamed work apart so that it can be appended after the sorted entries. Recreation writes the
 * chosen version's bytes under a free number, rewrites the header, and only then moves versions to
 * the new name.
 */
#include "report/templates/ParametragesSupprimes.h"

#include "platform/rtl/Fichiers.h"
#include "report/language/Valeur.h"
#include "report/templates/Catalogue.h"
#include "report/templates/Parametrages.h"
#include "report/templates/Versions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zov::report {

namespace {

// Filled by both scans in turn; being owned by the caller, it keeps what was found if a scan
// raises midway.
struct TxScan {
    QVector<TxParametrageSupprime> Trouves;
    QVector<TxParametrageSupprime> SansNom;
};

void Scanner(const QString& dossier, const QString& type, bool avecSansNom, bool filtrerType, TxScan& scan)
{
    const QString p = CheminSurDisque(dossier);
    const QString versions = CheminSurDisque(p + QStringLiteral("/Versions"));
    if (!QFileInfo(versions).isDir())
        return;
    const QStringList noms = QDir(versions).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& v : noms) {
        // A folder "Versions/2 Devis" stands for the file "2 Devis.modele" beside "Versions".
        const QString fichier = p + u'/' + v + QStringLiteral(".modele");
        const bool sansNom = avecSansNom && EstDossierAbandons(fichier);
        // A template that still exists is not deleted. Unnamed work skips this test, as it is
        // listed whatever lies at that path.
        if (!sansNom && Existe(fichier))
            continue;
        const QVector<TxVersion> liste = VersionsModele(fichier);
        if (liste.isEmpty())
            continue;
        TxParametrageSupprime s;
        s.Fichier = fichier;
        s.TypeEdition = type;
        s.NbVersions = int32_t(liste.size());
        // Date and label are taken from the first entry, which relies on the newest version being
        // listed first.
        s.Derniere = liste.front().Date;
        if (sansNom) {
            s.SansNom = true;
            s.Libelle = QStringLiteral("Sans nom");
            scan.SansNom.push_back(s);
            continue;
        }
        s.Libelle = LibelleSupprime(fichier, liste.front().Fichier);
        // Outside a type's folder the path does not tell the type, so the newest version's header
        // decides; one that cannot be read is left out.
        if (filtrerType) {
            try {
                if (!MemeTexteSansAccents(FicheModele(liste.front().Fichier).TypeEdition, type))
                    continue;
            } catch (const Exception&) {
                continue;
            }
        }
        scan.Trouves.push_back(s);
    }
}

} // namespace

QString LibelleSupprime(const QString& fichier, const QString& derniereVersion)
{
    try {
        const QString l = Rogner(FicheModele(derniereVersion).Libelle);
        if (!l.isEmpty())
            return l;
    } catch (const Exception&) {
    }
    // Leading digits and one space are dropped: "3 Devis court" gives "Devis court". A name made
    // only of digits, such as "2024", would leave nothing and is returned whole.
    const QString base = NomSansExtension(fichier);
    qsizetype i = 0;
    while (i < base.size() && base[i] >= u'0' && base[i] <= u'9')
        ++i;
    if (i > 0 && i < base.size() && base[i] == u' ')
        ++i;
    const QString reste = Rogner(base.mid(i));
    return reste.isEmpty() ? base : reste;
}

QVector<TxParametrageSupprime> xParametragesSupprimes(const QString& dossier, const QString& typeEdition)
{
    const QString type = Rogner(typeEdition);
    if (Rogner(dossier).isEmpty() || type.isEmpty() || !QFileInfo(CheminSurDisque(dossier)).isDir())
        return {};
    TxScan scan;
    try {
        Scanner(dossier + u'/' + type, type, true, false, scan);
        Scanner(dossier, type, false, true, scan);
    } catch (const std::exception&) {
    }
    auto& r = scan.Trouves;
    std::sort(r.begin(), r.end(), [](const TxParametrageSupprime& a, const TxParametrageSupprime& b) {
        if (const int c = ComparerSansCasse(a.Libelle, b.Libelle))
            return c < 0;
        // The path settles the order of entries with equal labels.
        return ComparerSansCasse(a.Fichier, b.Fichier) < 0;
    });
    r += scan.SansNom;
    return r;
}

QString RecreerParametrage(const QString& fichier, const QString& version, const QString& dossier)
{
    if (Rogner(fichier).isEmpty())
        throw ExReport(QStringLiteral("Recréer un paramétrage : aucun fichier"));
    if (Rogner(dossier).isEmpty())
        throw ExReport(QStringLiteral("Recréer un paramétrage : le dossier des modèles manque"));
    const QString f = CheminAbsolu(fichier);
    if (EstDansOrigine(f, dossier))
        throw ExReport(QStringLiteral("Le paramétrage d'origine %1 ne se modifie pas").arg(NomFichier(f)));
    const bool sansNom = EstDossierAbandons(f);
    // An existing file has nothing to recreate, except for unnamed work, which does not depend on
    // that file.
    if (!sansNom && Existe(f))
        throw ExReport(QStringLiteral("Le paramétrage %1 existe : Restaurer y revient sans le recréer").arg(NomFichier(f)));
    if (Rogner(version).isEmpty())
        throw ExReport(QStringLiteral("Recréer un paramétrage : aucune version choisie"));
    const QString v = VersionDe(f, version);
    const TxIdentiteVersion lue = LireVersion(v);
    QString type = Rogner(lue.TypeEdition);
    // A header without a type falls back on the name of the folder the file lay in.
    if (type.isEmpty())
        type = NomFichier(DossierDe(f));
    QString libelle = Rogner(lue.Libelle);
    if (libelle.isEmpty())
        libelle = QStringLiteral("Sans nom");

    const int32_t numero = NumeroLibre(dossier, type);
    const QString demande = CheminAbsolu(FichierParametrage(dossier, type, numero, libelle));
    const QString cible = CheminSurDisque(DossierDe(demande)) + u'/' + NomFichier(demande);
    CreerDossier(DossierDe(cible));
    // When the new path is the old one, the versions there are its own history and must stay;
    // otherwise leftovers of another file are put aside.
    if (!MemeFichier(cible, f))
        MettreDeCoteVersions(cible);
    // The bytes were read into memory above, so moving the versions later does not matter to this
    // write.
    if (!EcrireSiAbsent(cible, lue.Octets))
        throw ExReport(QStringLiteral("Un paramétrage porte déjà ce nom : %1").arg(NomFichier(cible)));
    try {
        ReecrireEntete(cible, type, numero, libelle);
    } catch (...) {
        QFile::remove(cible);
        throw;
    }

    if (sansNom) {
        // Only the chosen version leaves the unnamed work.
        try {
            CreerDossier(DossierVersions(cible));
            const QString dv = CheminSurDisque(DossierVersions(cible));
            QString vers = dv + u'/' + NomFichier(v);
            // If the target's folder already has a version of that name, a free one is built from
            // the date and the abandon mark read in the old name.
            if (Existe(vers)) {
                QDateTime date;
                bool abandon = false;
                LireNomVersion(NomSansExtension(v), &date, nullptr, &abandon);
                vers = dv + u'/' + NomVersionLibre(dv, date, abandon);
            }
            DeplacerSansRemplacer(CheminSurDisque(v), vers);
        } catch (const Exception&) {
        }
    } else {
        // For a named template the whole history follows the new file.
        DeplacerVersions({f}, {cible});
    }
    return cible;
}

} // namespace zov::report
