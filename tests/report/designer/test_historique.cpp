/*
 * Checks undo and redo in TxConcepteur, along with the formula, script and selection edits that go
 * with them. The tests load a small template through Charger, edit it through the editor, then
 * compare Texte(), the block names or the selection with the state expected. Refused calls go
 * through RefusReport, which hands back the message, and the tests then check that neither text
 * nor history has moved. Zones are addressed as {block, zone}, so the expected values depend on
 * the order in which Trois builds blocks and zones.
 */
#include "report/designer/Concepteur.h"

#include "tests/report/designer/Essai.h"

using namespace zov::report;
using zov::test::Bloc;
using zov::test::RefusReport;
using zov::test::Zone;

namespace {

// Undo and redo must both be refused with exactly this wording while the template is locked.
const QString VerrouHistorique = U("Le modèle est verrouillé : déverrouillez-le d'abord (cadenas)");

// Entete, Corps and Pied, each with a text then a formula zone.
std::unique_ptr<TxModele> Trois(const QString& script = QStringLiteral("Imprimer \"Entete, Corps, Pied\""))
{
    auto m = std::make_unique<TxModele>();
    m->TypeEdition = QStringLiteral("FACTURE");
    m->Script = script;
    // The order of the two zones counts: in each block zone 0 is the text and zone 1 the formula,
    // so {1, 1} is the formula of Corps. The formula "0" parses, so a template loaded from here
    // starts without errors.
    for (const char* nom : {"Entete", "Corps", "Pied"}) {
        TxBloc& b = Bloc(*m, QString::fromLatin1(nom), 20);
        Zone(b, szTexte, 0, 0, 30, 5).Texte = QString::fromLatin1(nom);
        Zone(b, szFormule, 0, 10, 30, 5).Formule = QStringLiteral("0");
    }
    return m;
}

// Names come in storage order and with their stored spelling, so comparing the list also checks
// block order, case and accents.
QStringList NomsHistorique(const TxConcepteur& c)
{
    QStringList r;
    for (const auto& b : c.Modele()->Blocs)
        r.append(b->Nom);
    return r;
}

TEST(Historique, CentPasAuPlusEtDesMessagesQuandRienNeReste)
{
    TxConcepteur c;
    zov::test::Charger(c, *Trois());
    EXPECT_EQ(RefusReport([&] { c.Annuler(); }), U("Impossible d'annuler : rien à annuler"));
    EXPECT_EQ(RefusReport([&] { c.Retablir(); }), U("Impossible de rétablir : rien à rétablir"));
    // One edit more than the history holds: the oldest step, from "0" to "1", is pushed out. The
    // hundred undos below therefore stop at "1" and never get back to the "0" that was loaded.
    for (int i = 1; i <= 101; ++i)
        c.DefinirFormule({1, 1}, QString::number(i));
    for (int i = 0; i < 100; ++i)
        c.Annuler();
    EXPECT_EQ(c.Modele()->Blocs[1]->Zones[1]->Formule, QStringLiteral("1"));
    EXPECT_EQ(RefusReport([&] { c.Annuler(); }), U("Impossible d'annuler : rien à annuler"));
    c.Retablir();
    EXPECT_EQ(c.Modele()->Blocs[1]->Zones[1]->Formule, QStringLiteral("2"));
    EXPECT_TRUE(c.PeutRetablir());
    // 99 undone steps are still waiting here. A new edit must drop them all, since they would lead
    // to states that no longer follow from the current one.
    c.DefinirFormule({1, 1}, QStringLiteral("7"));
    EXPECT_FALSE(c.PeutRetablir());
}

TEST(Historique, AnnulerRendLeTexteEtLaSelectionRetablirCeuxDAvant)
{
    TxConcepteur c;
    zov::test::Charger(c, *Trois());
    const QString avant = c.Texte();
    // This selection stands when the formula is edited, so it is the one the undo has to bring
    // back.
    c.Selectionner({0, 0}, false);
    c.DefinirFormule({1, 1}, QStringLiteral("1 + 1"));
    const QString apres = c.Texte();
    // Selecting takes no step of its own. This later selection is still current when Annuler is
    // called, and that is the one Retablir gives back, not the selection at the time of the edit.
    c.Selectionner({2, 1}, false);
    int selections = 0;
    // Hooked up after the selections above, so the count covers only the one change made by the
    // undo.
    c.SetOnSelection([&] { ++selections; });
    c.Annuler();
    EXPECT_EQ(c.Texte(), avant);
    EXPECT_EQ(c.Selection(), (TxRefsZones{{0, 0}}));
    EXPECT_EQ(selections, 1);
    // The text equals the loaded one again, yet the template still counts as modified.
    EXPECT_TRUE(c.Modifie());
    c.Retablir();
    EXPECT_EQ(c.Texte(), apres);
    EXPECT_EQ(c.Selection(), (TxRefsZones{{2, 1}}));

    c.Verrouiller();
    EXPECT_EQ(RefusReport([&] { c.Annuler(); }), VerrouHistorique);
    EXPECT_EQ(RefusReport([&] { c.Retablir(); }), VerrouHistorique);
    // PeutAnnuler tells whether a step exists, not whether undoing is allowed now: the refused
    // calls above left the history as it was.
    EXPECT_TRUE(c.PeutAnnuler());
}

TEST(Historique, PlusieursAnnulationsPuisRetablissementsRepassentParLesMemesTextes)
{
    TxConcepteur c;
    zov::test::Charger(c, *Trois());
    // textes[i] is the text after i edits, with textes[0] as loaded. After three edits the first
    // undo must therefore give textes[2], and the redo loop climbs from textes[1] to textes[3].
    QStringList textes{c.Texte()};
    for (const char* f : {"1 + 1", "2", "Client.Nom"}) {
        c.DefinirFormule({0, 1}, QString::fromLatin1(f));
        textes.append(c.Texte());
    }
    for (int i = 2; i >= 0; --i) {
        c.Annuler();
        EXPECT_EQ(c.Texte(), textes[i]) << i;
    }
    for (int i = 1; i <= 3; ++i) {
        c.Retablir();
        EXPECT_EQ(c.Texte(), textes[i]) << i;
    }
    c.Annuler();
    c.Annuler();
    EXPECT_EQ(c.Texte(), textes[1]);
}

TEST(Historique, LesErreursDesFormulesSuiventLAnnulation)
{
    auto m = Trois();
    // The faulty formula is put into the model before loading because DefinirFormule refuses one
    // that does not parse. Loading accepts it and lists it as an error.
    m->Blocs[1]->Zones[1]->Formule = QStringLiteral("1 +");
    TxConcepteur c;
    zov::test::Charger(c, *m);
    ASSERT_EQ(c.Erreurs().size(), 1);
    const TxErreurFormule faute = c.Erreur();
    EXPECT_EQ((std::pair{faute.Bloc, faute.Zone}), (std::pair{QStringLiteral("Corps"), 1}));
    c.DefinirFormule({1, 1}, QStringLiteral("1 + 2"));
    EXPECT_FALSE(c.EnErreur());
    c.Annuler();
    ASSERT_EQ(c.Erreurs().size(), 1);
    // Undo has to bring back the derived state as well as the text: the same error is listed again
    // and the faulty formula has no parsed form. After the redo, both formula and script must have
    // their parsed form again.
    EXPECT_EQ(c.Erreur(), faute);
    EXPECT_EQ(c.Modele()->Blocs[1]->Zones[1]->FormuleAnalysee, nullptr);
    c.Retablir();
    EXPECT_FALSE(c.EnErreur());
    EXPECT_NE(c.Modele()->Blocs[1]->Zones[1]->FormuleAnalysee, nullptr);
    EXPECT_NE(c.Modele()->ScriptAnalyse, nullptr);
}

TEST(Historique, UnPasIllisibleNeDeplaceRien)
{
    TxConcepteur c;
    zov::test::Charger(c, *Trois());
    // A block name over two lines gives a text that no longer reads.
    c.Modele()->Blocs[0]->Nom = QStringLiteral("Entete\nzzz");
    // The edit comes after the name is broken, so the state this step returns to is the unreadable
    // one.
    c.DefinirFormule({1, 1}, QStringLiteral("2"));
    c.Selectionner({1, 0}, false);
    const QString texte = c.Texte();
    // It only matters that the undo is refused, not with which words.
    EXPECT_NE(RefusReport([&] { c.Annuler(); }), QStringLiteral("<rien>"));
    EXPECT_EQ(c.Texte(), texte);
    EXPECT_EQ(c.Selection(), (TxRefsZones{{1, 0}}));
    // The failed undo keeps its step and creates none to redo, so the history stays in line with
    // the unchanged text.
    EXPECT_TRUE(c.PeutAnnuler());
    EXPECT_FALSE(c.PeutRetablir());
}

TEST(Historique, UnScriptQuiNeDiffereQueParSesFinsDeLigneNeChangeRien)
{
    TxConcepteur c;
    zov::test::Charger(c, *Trois(QStringLiteral("Imprimer \"Entete, Corps, Pied\"\r\nx = 1\r\n")));
    const QString texte = c.Texte();
    // Besides the line ends, the trailing blanks, the tab and the empty lines at the end differ.
    // None of that counts as a change, and the stored script keeps its own form.
    c.DefinirScript(QStringLiteral("Imprimer \"Entete, Corps, Pied\"  \nx = 1\t\n\n\n"), false);
    EXPECT_FALSE(c.PeutAnnuler());
    EXPECT_FALSE(c.Modifie());
    EXPECT_EQ(c.Texte(), texte);
    EXPECT_EQ(c.Modele()->Script, QStringLiteral("Imprimer \"Entete, Corps, Pied\"\r\nx = 1\r\n"));

    // A new script keeps the line ends the stored one had.
    c.DefinirScript(QStringLiteral("Imprimer \"Entete, Corps, Total, Pied\"\nx = 2"), false);
    // The script was given with a bare \n, but the stored one used \r\n, so the line end is
    // converted. No line end is added after the last line.
    EXPECT_EQ(c.Modele()->Script, QStringLiteral("Imprimer \"Entete, Corps, Total, Pied\"\r\nx = 2"));
    // Total had no block, so one is created at the place the script gives it, 5 high and without
    // zones.
    EXPECT_EQ(NomsHistorique(c), (QStringList{"Entete", "Corps", "Total", "Pied"}));
    EXPECT_EQ(c.Modele()->Blocs[2]->Hauteur, 5);
    EXPECT_TRUE(c.Modele()->Blocs[2]->Zones.empty());
    EXPECT_TRUE(c.PeutAnnuler());
    EXPECT_TRUE(c.Modifie());
}

TEST(Historique, LesBlocsQueLeScriptNImprimePlusSontGardesEnFinOuSupprimes)
{
    struct Cas {
        bool garder;
        QStringList blocs;
        TxRefsZones selection;
    };
    // The selection starts as zone 1 of Corps and zone 0 of Pied. With "Pied, Entete" Pied moves
    // to rank 0 and a kept Corps goes to the end, so {1, 1} becomes {2, 1} and {2, 0} becomes {0,
    // 0}.
    const Cas cas[] = {
        {true, {"Pied", "entête", "Corps"}, {{2, 1}, {0, 0}}},
        {false, {"Pied", "entête"}, {{0, 0}}},
    };
    for (const Cas& k : cas) {
        auto m = Trois();
        // The script says "Entete" and must still find this block: names match without regard to
        // case or accents, and the block keeps its own spelling.
        m->Blocs[0]->Nom = U("entête");
        TxConcepteur c;
        zov::test::Charger(c, *m);
        c.DefinirSelection({{1, 1}, {2, 0}});
        int selections = 0;
        c.SetOnSelection([&] { ++selections; });
        EXPECT_EQ(c.BlocsADisparaitre(QStringLiteral("Imprimer \"Pied, Entete\"")), QStringList{"Corps"});
        c.DefinirScript(QStringLiteral("Imprimer \"Pied, Entete\""), k.garder);
        EXPECT_EQ(NomsHistorique(c), k.blocs) << k.garder;
        EXPECT_EQ(c.Selection(), k.selection) << k.garder;
        // When Corps is kept, the same zones stay selected and only their indices move, so no
        // notification is sent. When it is removed, a zone leaves the selection and one is due.
        EXPECT_EQ(selections, k.garder ? 0 : 1);
        c.Annuler();
        EXPECT_EQ(NomsHistorique(c), (QStringList{U("entête"), "Corps", "Pied"}));
    }
}

TEST(Historique, UnScriptFautifEstRefuseSansRienChanger)
{
    TxConcepteur c;
    zov::test::Charger(c, *Trois());
    const QString texte = c.Texte();
    const QString faute = U("Ligne 1 : FinSi attendu pour le Si de la ligne 1");
    EXPECT_EQ(RefusReport([&] { c.BlocsADisparaitre(QStringLiteral("Si a Alors\nx = 1")); }), faute);
    EXPECT_EQ(RefusReport([&] { c.DefinirScript(QStringLiteral("Si a Alors\nx = 1"), false); }), faute);
    EXPECT_EQ(c.Texte(), texte);
    EXPECT_FALSE(c.PeutAnnuler());
    // Entete is not printed here but PageDef still names it, which is enough for its block not to
    // be listed.
    EXPECT_TRUE(c.BlocsADisparaitre(QStringLiteral("Imprimer \"Corps, Pied\"\nPageDef \"Entete...\"")).isEmpty());
    c.Verrouiller();
    // Asking which blocks would go changes nothing, so it works on a locked template too. The
    // block name may also stand without quotes.
    EXPECT_EQ(c.BlocsADisparaitre(QStringLiteral("Imprimer Corps")), (QStringList{"Entete", "Pied"}));
}

TEST(Historique, UnCadreLieDontUnBlocDisparaitRedevientOrdinaire)
{
    auto m = Trois();
    // Two halves of one frame, tied by the same Lien: the upper one reaches the bottom of its
    // block (10 + 10 = 20) and is open there, the lower one starts at 0 and is open at the top.
    TxZone& haut = Zone(*m->Blocs[1], szCadre, 5, 10, 40, 10);
    haut.Lien = 4;
    haut.Ouvert.Ajouter(bcBas);
    TxZone& bas = Zone(*m->Blocs[2], szCadre, 5, 0, 40, 8);
    bas.Lien = 4;
    bas.Ouvert.Ajouter(bcHaut);
    TxConcepteur c;
    zov::test::Charger(c, *m);
    c.DefinirScript(QStringLiteral("Imprimer \"Entete, Corps\""), false);
    // Index 2, after the text and the formula from Trois. With Pied gone the link has no other
    // half, so Lien returns to 0 and the open side is closed.
    const TxZone& seul = *c.Modele()->Blocs[1]->Zones[2];
    EXPECT_EQ(seul.Lien, 0);
    EXPECT_TRUE(seul.Ouvert.EstVide());
}

TEST(Historique, UneFormuleNeSePoseQueSurUneDonneeOuUneFormule)
{
    auto m = Trois();
    TxZone& d = Zone(*m->Blocs[0], szChamp, 0, 15, 30, 5);
    d.Prefixe = QStringLiteral("Client");
    d.Champ = QStringLiteral("Nom");
    d.Crochets = true;
    TxConcepteur c;
    zov::test::Charger(c, *m);
    EXPECT_EQ(RefusReport([&] { c.DefinirFormule({0, 0}, QStringLiteral("1")); }),
              U("Seule une zone de données ou une formule reçoit une formule de calcul"));
    EXPECT_EQ(RefusReport([&] { c.DefinirFormule({0, 9}, QStringLiteral("1")); }), U("Aucune zone aux indices (0, 9)"));
    EXPECT_NE(RefusReport([&] { c.DefinirFormule({0, 2}, QStringLiteral("1 +")); }), QStringLiteral("<rien>"));
    // None of the three refusals may leave a step behind, and the field must still be a field.
    EXPECT_FALSE(c.PeutAnnuler());
    EXPECT_EQ(c.Modele()->Blocs[0]->Zones[2]->Sorte, szChamp);

    c.DefinirFormule({0, 2}, QStringLiteral("Client.Nom & \"!\""));
    // The data field turned into a formula: prefix, field name and brackets are cleared, so the
    // zone does not carry two sources.
    const TxZone& z = *c.Modele()->Blocs[0]->Zones[2];
    EXPECT_EQ(z.Sorte, szFormule);
    EXPECT_TRUE(z.Prefixe.isEmpty());
    EXPECT_TRUE(z.Champ.isEmpty());
    EXPECT_FALSE(z.Crochets);
    EXPECT_EQ(z.Formule, QStringLiteral("Client.Nom & \"!\""));
    EXPECT_NE(z.FormuleAnalysee, nullptr);
    // Zone 2 is now a formula too, but the first one in the block is returned. The block name is
    // matched without regard to case.
    EXPECT_EQ(c.PremiereFormule(QStringLiteral("ENTETE")), (TxRefZone{0, 1}));
    EXPECT_EQ(c.PremiereFormule(QStringLiteral("Absent")), TxRefZone{});
}

TEST(Historique, LaSelectionGardeDesZonesExistantesUneFoisChacune)
{
    TxConcepteur c;
    zov::test::Charger(c, *Trois());
    c.Verrouiller(); // selecting changes nothing of the template
    int selections = 0;
    c.SetOnSelection([&] { ++selections; });
    // {9, 9} does not exist and {0, 1} comes twice: the first is dropped, the second kept once,
    // and the order given is preserved.
    c.DefinirSelection({{0, 1}, {9, 9}, {0, 1}, {0, 0}});
    EXPECT_EQ(c.Selection(), (TxRefsZones{{0, 1}, {0, 0}}));
    c.DefinirSelection({{0, 1}, {0, 0}});
    // The second call gives the selection already in place, so only the first one notifies.
    EXPECT_EQ(selections, 1);
    // With true the zone is toggled: {0, 1} is selected, so it leaves, while {2, 1} below is
    // added.
    c.Selectionner({0, 1}, true);
    EXPECT_EQ(c.Selection(), (TxRefsZones{{0, 0}}));
    c.Selectionner({2, 1}, true);
    EXPECT_EQ(c.Selection(), (TxRefsZones{{0, 0}, {2, 1}}));
    c.Selectionner({7, 0}, true);
    EXPECT_EQ(c.Selection().size(), 2);
    EXPECT_TRUE(c.EstSelectionnee({2, 1}));
    // An unknown zone is ignored when toggling, but without the toggle it replaces the selection
    // and so empties it.
    c.Selectionner({7, 0}, false);
    EXPECT_TRUE(c.Selection().isEmpty());
    c.SelectionnerTout(1);
    EXPECT_EQ(c.Selection(), (TxRefsZones{{1, 0}, {1, 1}}));
    EXPECT_EQ(RefusReport([&] { c.SelectionnerTout(3); }), U("Aucun bloc au rang 3"));
    c.ViderSelection();
    EXPECT_TRUE(c.Selection().isEmpty());
    EXPECT_FALSE(c.PeutAnnuler());
}

} // namespace
