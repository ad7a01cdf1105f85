/*
 * Builds the parametrages tree as a flat list in which a parent precedes its children, and answers
 * questions about that list. NoeudsParametrages cleans the given types, resolves their parents,
 * breaks loops and then walks the result depth first, reading the model files through the
 * catalogue. The other functions work on the finished list alone and rely on its order:
 * GestesNoeud looks at the adjacent entries, FiltrerNoeuds at the parent indices.
 */
#include "report/templates/ArbreParametrages.h"

#include "report/language/Valeur.h"
#include "report/templates/Catalogue.h"
#include "report/templates/Parametrages.h"
#include "report/templates/ParametragesSupprimes.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace zov::report {

namespace {

using S = TxSorteNoeudParametrage;

// Holds the list while it grows. Nodes refer to each other by index because a push_back may move
// them in memory. An unusable folder still gets its types, but nothing is read from it.
class TxConstruction {
public:
    TxConstruction(const QString& dossier, bool utilisable) : FDossier(dossier), FUtilisable(utilisable) {}

    QVector<TxNoeudParametrage> Noeuds;
    QStringList Erreurs;

    int32_t Ajouter(S sorte, int32_t niveau, int32_t parent, const QString& code, const QString& libelleType,
                    const QString& libelle, const QString& fichier = {}, int32_t numero = 0)
    {
        Noeuds.push_back({sorte, niveau, parent, code, libelleType, libelle, fichier, numero});
        return int32_t(Noeuds.size() - 1);
    }

    // Appends a type and all that hangs under it in one go, which keeps its parametrages next to
    // each other, as the up and down moves of GestesNoeud require.
    void AjouterType(const QString& code, const QString& libelle, int32_t niveau, int32_t parent)
    {
        const int32_t t = Ajouter(S::snType, niveau, parent, code, libelle, libelle);
        Ajouter(S::snNouveau, niveau + 1, t, code, libelle, QStringLiteral("Nouveau paramétrage"));
        if (!FUtilisable)
            return;
        // A file that can't be read adds a message to Erreurs and the listing goes on.
        for (const auto& f : xListerModeles(FDossier, code, &Erreurs))
            Ajouter(S::snParametrage, niveau + 1, t, code, libelle, LibelleFiche(f), f.Fichier, f.Numero);
        const auto supprimes = xParametragesSupprimes(FDossier, code);
        if (supprimes.isEmpty())
            return;
        const int32_t g = Ajouter(S::snSupprimes, niveau + 1, t, code, libelle, QStringLiteral("Paramétrages supprimés"));
        for (const auto& s : supprimes)
            Ajouter(S::snSupprime, niveau + 2, g, code, libelle, s.Libelle, s.Fichier);
    }

private:
    QString FDossier;
    bool FUtilisable;
};

QString Libelle(const TxTypeEdition& t)
{
    const QString l = Rogner(t.Libelle);
    return l.isEmpty() ? Rogner(t.Code) : l;
}

} // namespace

QVector<TxNoeudParametrage> NoeudsParametrages(const QVector<TxTypeEdition>& types, const QString& dossier,
                                               QStringList* erreurs, bool avecAutres)
{
    const bool utilisable = !Rogner(dossier).isEmpty() && QFileInfo(CheminSurDisque(dossier)).isDir();
    QVector<TxTypeEdition> gardes;
    QStringList codes;
    for (const auto& t : types) {
        // Blank codes are dropped and, of codes equal but for accents, the first is kept. `codes`
        // and `gardes` grow together, so one index serves both.
        const QString code = Rogner(t.Code);
        if (code.isEmpty()
            || std::any_of(codes.begin(), codes.end(), [&](const QString& c) { return MemeTexteSansAccents(c, code); }))
            continue;
        codes.append(code);
        gardes.push_back(t);
    }
    const qsizetype n = gardes.size();
    // An unknown parent, or a type naming itself, leaves -1 and puts the type at the top.
    QVector<qsizetype> parent(n, -1);
    for (qsizetype i = 0; i < n; ++i) {
        const QString p = Rogner(gardes[i].Parent);
        if (p.isEmpty())
            continue;
        for (qsizetype j = 0; j < n; ++j)
            if (MemeTexteSansAccents(codes[j], p)) {
                if (j != i)
                    parent[i] = j;
                break;
            }
    }
    // A chain that never reaches the top is a loop: its first type met in
    // list order comes to the top.
    for (qsizetype i = 0; i < n; ++i) {
        qsizetype k = i;
        // A chain without a loop ends within n steps, so still having an index after n + 2 proves
        // a loop. With A under B and B under A, A is cut first; B then reaches the top through A
        // and stays under it.
        for (qsizetype pas = 0; pas <= n + 1 && k >= 0; ++pas)
            k = parent[k];
        if (k >= 0)
            parent[i] = -1;
    }
    QVector<bool> aEnfants(n, false);
    for (qsizetype i = 0; i < n; ++i)
        if (parent[i] >= 0)
            aEnfants[parent[i]] = true;

    TxConstruction c(dossier, utilisable);
    // A type that others name as parent becomes a plain folder, without a "Nouveau paramétrage"
    // entry or listing of its own. The recursion ends because the loops were cut above.
    std::function<void(qsizetype, int32_t, int32_t)> parcourir = [&](qsizetype i, int32_t niveau, int32_t pere) {
        const QString libelle = Libelle(gardes[i]);
        if (!aEnfants[i]) {
            c.AjouterType(codes[i], libelle, niveau, pere);
            return;
        }
        const int32_t d = c.Ajouter(S::snDossier, niveau, pere, codes[i], libelle, libelle);
        for (qsizetype j = 0; j < n; ++j)
            if (parent[j] == i)
                parcourir(j, niveau + 1, d);
    };
    for (qsizetype i = 0; i < n; ++i)
        if (parent[i] < 0)
            parcourir(i, 0, -1);

    // Types found only in the model files go last, at the top level, with their code as label.
    if (avecAutres && utilisable)
        for (const QString& autre : xTypesEdition(dossier, &c.Erreurs))
            if (std::none_of(codes.begin(), codes.end(), [&](const QString& k) { return MemeTexteSansAccents(k, autre); }))
                c.AjouterType(autre, autre, 0, -1);

    // The root folder is read again for each type, so one bad file gives the same message several
    // times; it is reported once.
    if (erreurs)
        for (const QString& e : c.Erreurs)
            if (!erreurs->contains(e))
                erreurs->append(e);
    return c.Noeuds;
}

// The prefix keeps apart the nodes that share one type code. File nodes use their path, so their
// key holds when their position or label changes.
QString CleNoeud(const TxNoeudParametrage& noeud)
{
    switch (noeud.Sorte) {
    case S::snDossier:
        return QStringLiteral("D:") + noeud.TypeEdition.toLower();
    case S::snType:
        return QStringLiteral("T:") + noeud.TypeEdition.toLower();
    case S::snNouveau:
        return QStringLiteral("N:") + noeud.TypeEdition.toLower();
    case S::snSupprimes:
        return QStringLiteral("S:") + noeud.TypeEdition.toLower();
    case S::snSupprime:
        return QStringLiteral("V:") + CheminAbsolu(noeud.Fichier).toLower();
    case S::snParametrage:
        return QStringLiteral("P:") + CheminAbsolu(noeud.Fichier).toLower();
    }
    return {};
}

int32_t IndiceNoeud(const QVector<TxNoeudParametrage>& noeuds, const QString& cle)
{
    for (qsizetype i = 0; i < noeuds.size(); ++i)
        if (CleNoeud(noeuds[i]) == cle)
            return int32_t(i);
    return -1;
}

uint16_t GestesNoeud(const QVector<TxNoeudParametrage>& noeuds, int32_t indice, bool reduit)
{
    if (indice < 0 || indice >= noeuds.size())
        return 0;
    const TxNoeudParametrage& x = noeuds[indice];
    uint16_t g = 0;
    // The entry before the first parametrage is "Nouveau paramétrage", of another kind, so the
    // first one can't move up. The bounds test covers both ends of the list.
    auto voisin = [&](int32_t j) {
        return j >= 0 && j < noeuds.size() && noeuds[j].Sorte == S::snParametrage && noeuds[j].Parent == x.Parent;
    };
    switch (x.Sorte) {
    case S::snDossier:
        return 0;
    case S::snType:
    case S::snSupprimes:
        g = gnImporter;
        break;
    case S::snNouveau:
        g = gnOuvrir | gnImporter;
        break;
    case S::snParametrage:
        g = gnOuvrir | gnApercu | gnRenommer | gnDupliquer | gnSupprimer | gnImporter | gnExporter | gnVersions;
        if (voisin(indice - 1))
            g |= gnMonter;
        if (voisin(indice + 1))
            g |= gnDescendre;
        break;
    case S::snSupprime:
        g = gnOuvrir | gnImporter | gnVersions;
        break;
    }
    // The reduced set leaves a parametrage with opening, preview, duplication, import and export;
    // a deleted one keeps its versions.
    if (reduit) {
        g &= uint16_t(~(gnRenommer | gnSupprimer | gnMonter | gnDescendre));
        if (x.Sorte == S::snParametrage)
            g &= uint16_t(~gnVersions);
    }
    return g;
}

// A node is shown if it matches, if a descendant matches or if an ancestor does. Finding one
// parametrage thus shows its type but not its siblings, while finding the type shows all its
// content. "Nouveau paramétrage" never matches by itself and follows its ancestors. A blank filter
// shows everything.
QVector<bool> FiltrerNoeuds(const QVector<TxNoeudParametrage>& noeuds, const QString& filtre)
{
    const qsizetype n = noeuds.size();
    const QString f = SansAccents(Rogner(filtre));
    if (f.isEmpty())
        return QVector<bool>(n, true);
    QVector<bool> egal(n), descendant(n, false), sous(n, false);
    // A parent index not before its child is treated as none, since both passes below depend on
    // that order.
    auto pere = [&](qsizetype i) -> qsizetype {
        const qsizetype p = noeuds[i].Parent;
        return (p >= 0 && p < i) ? p : -1;
    };
    for (qsizetype i = 0; i < n; ++i)
        egal[i] = noeuds[i].Sorte != S::snNouveau && SansAccents(noeuds[i].Libelle).contains(f);
    // Backwards, so that a child has passed its mark on before its parent is handled; the next
    // pass goes forwards for the opposite reason.
    for (qsizetype i = n - 1; i >= 0; --i)
        if ((egal[i] || descendant[i]) && pere(i) >= 0)
            descendant[pere(i)] = true;
    for (qsizetype i = 0; i < n; ++i)
        if (const qsizetype p = pere(i); p >= 0)
            sous[i] = egal[p] || sous[p];
    QVector<bool> r(n);
    for (qsizetype i = 0; i < n; ++i)
        r[i] = noeuds[i].Sorte == S::snNouveau ? sous[i] : (egal[i] || descendant[i] || sous[i]);
    return r;
}

} // namespace zov::report
