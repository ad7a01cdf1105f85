/*
 * Builds the image picker's shortcuts and breadcrumb, chooses its first folder and filters its
 * listing. The functions keep no state: the caller passes in the folders, the drives and the disk
 * test. CePC is a marker path for the top level, compared as it stands and put ahead of "/" in the
 * breadcrumb.
 */
#include "report/designer/LieuxImages.h"

#include "platform/rtl/Plier.h"
#include "report/templates/Catalogue.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace zov::report {

namespace {

// Groupe is a request that waits for the next row really added. If the desktop is blank or already
// listed, the documents row starts the group instead. The first row of the list does not start a
// group.
struct TxAjout {
    QVector<TxRaccourci>& Liste;
    bool Groupe = false;
    void Ajouter(TxSorteRaccourci sorte, const QString& libelle, const QString& chemin, char16_t glyphe, bool retrait)
    {
        const QString c = chemin.trimmed();
        if (c.isEmpty())
            return;
        // The first row for a folder wins with its label, so the order of the calls in
        // ListerRaccourcis decides which name a shared folder gets.
        for (const TxRaccourci& r : Liste)
            if (MemeDossier(r.Chemin, c))
                return;
        TxRaccourci r;
        r.Sorte = sorte;
        r.Libelle = libelle;
        r.Chemin = NormaliserDossier(c);
        r.Glyphe = QChar(glyphe);
        r.Retrait = retrait;
        r.DebutGroupe = Groupe && !Liste.isEmpty();
        Groupe = false;
        Liste.append(r);
    }
};

} // namespace

QVector<TxRaccourci> ListerRaccourcis(const QString& imagesPoste, const QString& imagesModeles, const QString& modeles,
                                      const QString& bureau, const QString& documents, const TxEntreesImages& lecteurs)
{
    QVector<TxRaccourci> r;
    TxAjout a{r};
    a.Ajouter(srImagesPoste, QStringLiteral("Images du poste"), imagesPoste, 0xE8B9, false);
    a.Ajouter(srImagesModeles, QStringLiteral("Images des modèles"), imagesModeles, 0xEB9F, false);
    a.Ajouter(srModeles, QStringLiteral("Dossier des modèles"), modeles, 0xE8F1, false);
    a.Groupe = true;
    a.Ajouter(srBureau, QStringLiteral("Bureau"), bureau, 0xE7F4, false);
    a.Ajouter(srDocuments, QStringLiteral("Documents"), documents, 0xE8A5, false);
    a.Groupe = true;
    a.Ajouter(srCePC, QStringLiteral("Ce PC"), CePC, 0xE7F8, false);
    for (const TxEntreeImage& l : lecteurs)
        a.Ajouter(srLecteur, l.Nom, l.Chemin, 0xEDA2, true);
    return r;
}

// An exact match comes first, otherwise the longest shortcut path containing the folder, so
// "/home/a/images/logos" selects "/home/a/images" rather than "/". Equal lengths keep the earlier
// row; -1 means no match.
int32_t RaccourciCourant(const QVector<TxRaccourci>& raccourcis, const QString& dossier)
{
    for (int32_t i = 0; i < raccourcis.size(); ++i)
        if (MemeDossier(raccourcis[i].Chemin, dossier))
            return i;
    int32_t meilleur = -1;
    for (int32_t i = 0; i < raccourcis.size(); ++i)
        if (EstDansDossier(dossier, raccourcis[i].Chemin)
            && (meilleur < 0 || raccourcis[i].Chemin.size() > raccourcis[meilleur].Chemin.size()))
            meilleur = i;
    return meilleur;
}

// Each segment carries the full path up to itself: "/srv/images" gives "Ce PC", "/", "srv" with
// "/srv" and "images" with "/srv/images". An empty folder or CePC gives the first segment alone.
QVector<TxSegmentFil> FilDuDossier(const QString& dossier)
{
    QVector<TxSegmentFil> r{{QStringLiteral("Ce PC"), CePC}};
    const QString d = NormaliserDossier(dossier);
    if (d.isEmpty() || d == CePC)
        return r;
    r.append({QStringLiteral("/"), QStringLiteral("/")});
    QString chemin;
    for (const QString& morceau : d.split(u'/', Qt::SkipEmptyParts)) {
        chemin += u'/' + morceau;
        r.append({morceau, chemin});
    }
    return r;
}

QString DossierInitial(const QString& fichierActuel, const QString& modeles, const QString& dernier,
                       const QString& imagesPoste, const std::function<bool(const QString&)>& existe)
{
    // An empty existe function counts as nothing existing. The result is then CePC, whatever
    // folders were passed.
    const auto existant = [&](const QString& d) { return !d.trimmed().isEmpty() && existe && existe(d.trimmed()); };
    if (!fichierActuel.trimmed().isEmpty()) {
        // "\" written by another system is a separator, as the engine reads it
        QString fichier = CheminAbsolu(fichierActuel, modeles);
        // The path found on disk replaces the computed one when there is one; otherwise the
        // computed path stays and its folder is still tested below.
        if (!modeles.trimmed().isEmpty()) {
            const QString trouve = CheminSurDisque(fichier);
            if (!trouve.isEmpty())
                fichier = trouve;
        }
        const QString dossier = QFileInfo(fichier).path();
        if (!fichier.isEmpty() && !dossier.isEmpty() && existant(dossier))
            return NormaliserDossier(dossier);
    }
    // The marker is returned without asking existe, which is meant for folder paths.
    if (dernier == CePC)
        return CePC;
    for (const QString& d : {dernier, imagesPoste, modeles})
        if (existant(d))
            return d.trimmed();
    return CePC;
}

// The zov:: prefix is needed, as the bare name would call this function again without end. The
// ligatures are replaced after folding because only their lower-case forms are looked for.
QString PlierTexte(const QString& texte)
{
    QString r = zov::PlierTexte(texte);
    r.replace(u'œ', QStringLiteral("oe"));
    r.replace(u'æ', QStringLiteral("ae"));
    return r;
}

// Name and search are folded alike, then each word is looked for anywhere in the name: "logo 20"
// keeps "2020_Logo.png". A blank search returns the listing unchanged.
TxEntreesImages FiltrerEntrees(const TxEntreesImages& entrees, const QString& recherche)
{
    static const QRegularExpression blancs(QStringLiteral("[ \\t]+"));
    const QStringList mots = PlierTexte(recherche).split(blancs, Qt::SkipEmptyParts);
    if (mots.isEmpty())
        return entrees;
    TxEntreesImages r;
    for (const TxEntreeImage& e : entrees) {
        const QString nom = PlierTexte(e.Nom);
        if (std::all_of(mots.cbegin(), mots.cend(), [&](const QString& m) { return nom.contains(m); }))
            r.append(e);
    }
    return r;
}

} // namespace zov::report
