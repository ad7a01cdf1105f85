/*
 * Checks the tree that groups print settings under their edition types. NoeudsParametrages merges
 * a list of types with the model files of a folder into one flat vector in display order, where
 * depth and parent index carry the structure. Gestures, keys and filtering all work on positions
 * in that vector, so the tests prepare the folder first, build the tree, then query it. Changes on
 * disk show up only in a newly built tree, and keys serve to find a node again there. Dessin turns
 * the nodes into text so that a whole tree can be compared at once.
 */
#include "report/templates/ArbreParametrages.h"
#include "report/templates/Parametrages.h"
#include "report/templates/Versions.h"

#include "tests/report/templates/DossierModeles.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::Quand;
using zov::test::TxDossierModeles;
using Sorte = TxSorteNoeudParametrage;

namespace {

// The function has the same name as the alias above. A name before :: is looked up among types and
// namespaces, so the case labels still reach the enumerators, while a plain call finds this
// function.
const char* Sorte(Sorte s)
{
    switch (s) {
    case Sorte::snDossier:
        return "dossier";
    case Sorte::snType:
        return "type";
    case Sorte::snNouveau:
        return "nouveau";
    case Sorte::snParametrage:
        return "parametrage";
    case Sorte::snSupprimes:
        return "supprimes";
    case Sorte::snSupprime:
        return "supprime";
    }
    return "?";
}

// One line per node: indentation by depth, kind, label, and the parent's
// label when it is not the line above's owner.
QStringList Dessin(const QVector<TxNoeudParametrage>& noeuds, const QVector<bool>& visibles = {})
{
    QStringList r;
    for (qsizetype i = 0; i < noeuds.size(); ++i) {
        // An empty visibles means that all nodes are drawn; otherwise it must hold one entry per
        // node.
        if (!visibles.isEmpty() && !visibles[i])
            continue;
        const auto& n = noeuds[i];
        QString l = QString(n.Niveau * 2, u' ') + Sorte(n.Sorte) + " " + n.Libelle;
        // Parent is an index into the full vector, so the label is still found when filtering has
        // hidden the parent's own line.
        if (n.Parent >= 0)
            l += " < " + noeuds[n.Parent].Libelle;
        // Zero stands for no number: folders, types and even deleted settings are drawn without
        // one.
        if (n.Numero)
            l += " #" + QString::number(n.Numero);
        r << l;
    }
    return r;
}

// Each entry is a code, a label and a parent code, and most are edge cases. " Facture " repeats
// FACTURE once trimmed and compared without case, so it is dropped, as is the blank code. DEVIS
// has a blank label and shows its code. An unknown parent or a type that is its own parent gives a
// root, and the loop between A and B is cut by making A, listed first, the root.
QVector<TxTypeEdition> Types()
{
    return {{"VENTES", "Ventes", ""},  {"FACTURE", "Factures", "VENTES"}, {" Facture ", "Doublon", ""},
            {"DEVIS", " ", "ventes"},  {"X", "Sans parent", "NUL"},       {"Y", "Lui-même", "Y"},
            {"A", "A", "B"},           {"B", "B", "A"},                   {" ", "Vide", ""}};
}

} // namespace

TEST(ArbreParametrages, DossiersTypesEtParametrages)
{
    TxDossierModeles d;
    d.Parametrage("FACTURE", 2, "Simple");
    d.Parametrage("FACTURE", 1, U("Facture détaillée"));
    const QString vieille = d.Parametrage("FACTURE", 3, "Vieille");
    SupprimerParametrage(vieille, Quand(9, 0, 0));
    // VENTES has child types and so becomes a folder: this model appears nowhere in the expected
    // tree. XYZ is in no list, yet its file is enough to add a type at the end, labelled with its
    // code.
    d.Ecrire("ventes.modele", "VENTES", 1, "Ventes seules");
    d.Ecrire("xyz.modele", "XYZ", 1, "Autre");
    d.EcrireOctets("DEVIS/casse.modele", "modele\n");

    QStringList erreurs;
    const auto noeuds = NoeudsParametrages(Types(), d.D, &erreurs, true);
    EXPECT_EQ(Dessin(noeuds), (QStringList{
                                  "dossier Ventes",
                                  "  type Factures < Ventes",
                                  "    nouveau Nouveau paramétrage < Factures",
                                  U("    parametrage Facture détaillée < Factures #1"),
                                  "    parametrage Simple < Factures #2",
                                  U("    supprimes Paramétrages supprimés < Factures"),
                                  U("      supprime Vieille < Paramétrages supprimés"),
                                  "  type DEVIS < Ventes",
                                  U("    nouveau Nouveau paramétrage < DEVIS"),
                                  "type Sans parent",
                                  U("  nouveau Nouveau paramétrage < Sans parent"),
                                  U("type Lui-même"),
                                  U("  nouveau Nouveau paramétrage < Lui-même"),
                                  "dossier A",
                                  "  type B < A",
                                  U("    nouveau Nouveau paramétrage < B"),
                                  "type XYZ",
                                  U("  nouveau Nouveau paramétrage < XYZ"),
                                  "  parametrage Autre < XYZ #1",
                              }));
    // The unreadable file is reported with its full path and does not stop the others from being
    // listed; DEVIS merely has no setting.
    EXPECT_EQ(erreurs, QStringList{d.Chemin("DEVIS/casse.modele") + " : Ligne 1 : Section modele jamais fermée par \"fin\" (casse.modele)"});
    EXPECT_EQ(noeuds[4].Fichier, d.Chemin("FACTURE/2 Simple.modele"));
    EXPECT_EQ(noeuds[1].TypeEdition, "FACTURE");
    EXPECT_EQ(noeuds[1].LibelleType, "Factures");

    // Without the other types, nor a usable folder.
    EXPECT_EQ(Dessin(NoeudsParametrages({{"FACTURE", "", ""}}, d.Chemin("absent"), nullptr, true)),
              (QStringList{"type FACTURE", U("  nouveau Nouveau paramétrage < FACTURE")}));
}

TEST(ArbreParametrages, GestesClesEtFiltre)
{
    TxDossierModeles d;
    d.Parametrage("FACTURE", 1, U("Facture détaillée"));
    d.Parametrage("FACTURE", 2, "Simple");
    SupprimerParametrage(d.Parametrage("FACTURE", 3, "Vieille"), Quand(9, 0, 0));
    d.Parametrage("DEVIS", 1, "Devis");
    const QVector<TxTypeEdition> types{{"VENTES", "Ventes", ""}, {"FACTURE", "Factures", "VENTES"}, {"DEVIS", "Devis", "VENTES"},
                                       {"AVOIR", "Avoirs", ""}};
    const auto noeuds = NoeudsParametrages(types, d.D, nullptr, false);
    // The indices used below rely on this layout: 0 folder Ventes, 1 Factures, 2 its "nouveau", 3
    // and 4 its settings, 5 the deleted group, 6 the deleted setting, 7 Devis, 8 its "nouveau", 9
    // its setting, 10 Avoirs, 11 its "nouveau".
    ASSERT_EQ(noeuds.size(), 12);

    // Moving is left out of this mask because it depends on the neighbours: the first of two
    // settings can only go down, the second only up, and the lone one at index 9 neither.
    const uint16_t tout = gnOuvrir | gnApercu | gnRenommer | gnDupliquer | gnSupprimer | gnImporter | gnExporter | gnVersions;
    const struct {
        int indice;
        // When set, a setting loses renaming, deleting, versions and moving, but can still be
        // opened, previewed, duplicated, imported and exported. The deleted setting keeps the same
        // gestures in both modes.
        bool reduit;
        uint16_t gestes;
    } cas[] = {
        {0, false, 0},
        {1, false, gnImporter},
        {2, false, gnOuvrir | gnImporter},
        {3, false, tout | gnDescendre},
        {4, false, tout | gnMonter},
        {4, true, gnOuvrir | gnApercu | gnDupliquer | gnImporter | gnExporter},
        {5, false, gnImporter},
        {6, false, gnOuvrir | gnImporter | gnVersions},
        {6, true, gnOuvrir | gnImporter | gnVersions},
        {9, false, tout},
        {-1, false, 0},
        {12, false, 0},
    };
    // Indices just outside the vector, -1 and 12, must give no gesture at all.
    for (const auto& c : cas)
        EXPECT_EQ(GestesNoeud(noeuds, c.indice, c.reduit), c.gestes) << c.indice;

    // The second tree comes from an unchanged folder, so each key must lead back to its own index.
    // Two nodes sharing a key would fail here, as one search cannot return both positions.
    const auto encore = NoeudsParametrages(types, d.D, nullptr, false);
    for (qsizetype i = 0; i < noeuds.size(); ++i)
        EXPECT_EQ(IndiceNoeud(encore, CleNoeud(noeuds[i])), i) << CleNoeud(noeuds[i]).toStdString();
    EXPECT_EQ(CleNoeud(noeuds[0]), "D:ventes");
    EXPECT_EQ(CleNoeud(noeuds[3]), U("P:") + d.Chemin(U("FACTURE/1 Facture détaillée.modele")).toLower());
    // A deleted setting is keyed by the path it had before deletion, with V: in place of P: to
    // keep it apart from a live one.
    EXPECT_EQ(CleNoeud(noeuds[6]), U("V:") + d.Chemin("FACTURE/3 Vieille.modele").toLower());
    EXPECT_EQ(IndiceNoeud(noeuds, "T:inconnu"), -1);
    const QString renomme = RenommerParametrage(d.Chemin("FACTURE/2 Simple.modele"), d.D, "Simplifiée");
    const auto apres = NoeudsParametrages(types, d.D, nullptr, false);
    // The key contains the file path, so renaming makes the old key useless. Finding the node
    // again takes the path returned by RenommerParametrage; its position, 4, has not changed.
    EXPECT_EQ(IndiceNoeud(apres, CleNoeud(noeuds[4])), -1);
    EXPECT_EQ(IndiceNoeud(apres, "P:" + renomme.toLower()), 4);

    // The search ignores outer spaces, case and accents. A match on a type shows its ancestors and
    // everything below it, including "Simple", which does not contain the text.
    EXPECT_EQ(Dessin(noeuds, FiltrerNoeuds(noeuds, U(" FACTURÉ "))),
              (QStringList{"dossier Ventes", "  type Factures < Ventes", U("    nouveau Nouveau paramétrage < Factures"),
                           U("    parametrage Facture détaillée < Factures #1"), "    parametrage Simple < Factures #2",
                           U("    supprimes Paramétrages supprimés < Factures"), U("      supprime Vieille < Paramétrages supprimés")}));
    // A match on a setting keeps only its ancestors, so the "nouveau" line of the same type
    // disappears.
    EXPECT_EQ(Dessin(noeuds, FiltrerNoeuds(noeuds, "simple")),
              (QStringList{"dossier Ventes", "  type Factures < Ventes", "    parametrage Simple < Factures #2"}));
    // The "nouveau" lines do not count as matches themselves, otherwise this word would bring up
    // every type.
    EXPECT_EQ(Dessin(noeuds, FiltrerNoeuds(noeuds, U("nouveau"))), QStringList());
    EXPECT_EQ(FiltrerNoeuds(noeuds, " ").count(true), noeuds.size());
}
