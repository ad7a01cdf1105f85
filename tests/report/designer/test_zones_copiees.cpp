/*
 * Checks copying, cutting and pasting zones through a text format: a header line, then each zone
 * behind the 1-based number of its block. Copier writes the selection, LireZonesCopiees reads it
 * back, and Coller places the result in the blocks of the target model, where zones are moved to
 * fit and linked chains get new numbers. Unreadable text gives no zones and changes nothing,
 * whereas a locked model or one without blocks is refused with a message. The designer keeps
 * selection, undo steps and modified state from one call to the next, so the order of calls in a
 * test matters.
 */
#include "report/designer/Concepteur.h"
#include "report/designer/ZonesCopiees.h"
#include "report/designer/ZonesLiees.h"

#include "tests/report/designer/Essai.h"

#include <limits>

using namespace zov::report;
using zov::test::Bloc;
using zov::test::NombreDePas;
using zov::test::RefusReport;
using zov::test::Zone;

namespace {

// The first line an exchange text needs before its zones are read; another version number in it
// makes the whole text unusable.
QString Entete() { return QStringLiteral("; Zov Report zones 1\n"); }

// Blocks of the given heights named B1, B2...
void PreparerCopie(TxConcepteur& c, std::initializer_list<double> hauteurs)
{
    TxModele m;
    int i = 0;
    for (double h : hauteurs)
        Bloc(m, QStringLiteral("B%1").arg(++i), h);
    zov::test::Charger(c, m);
}

// Counts pieces, not objects: a frame linked across three blocks adds 3.
int NombreDeZones(const TxConcepteur& c)
{
    int n = 0;
    for (const auto& b : c.Modele()->Blocs)
        n += int(b->Zones.size());
    return n;
}

TEST(ZonesCopiees, SelectionVideNeCopieRienEtCouperNeSupprimeRien)
{
    TxConcepteur c;
    PreparerCopie(c, {20});
    c.AjouterTexte(0, 1, 1, 10, 5, QStringLiteral("a"));
    c.ViderSelection();
    // The one step is the AjouterTexte above. An empty copy or cut must not add another.
    const int pas = 1;
    EXPECT_EQ(c.Copier(), QString());
    EXPECT_EQ(c.Couper(), QString());
    EXPECT_EQ(NombreDeZones(c), 1);
    EXPECT_EQ(NombreDePas(c), pas);
}

TEST(ZonesCopiees, UnMorceauDeCadreCopieLaChaineChaqueZoneApresSonBloc)
{
    TxConcepteur c;
    PreparerCopie(c, {20, 20, 20});
    const TxRefZone tete = c.AjouterCadreSurBlocs(0, 2, 10, 5, 50, 10);
    const int32_t lien = c.Zone(tete)->Lien;
    ASSERT_GT(lien, 0);
    // Selects the middle piece alone; the copy must still bring the whole chain, since one piece
    // means nothing without its neighbours.
    c.Selectionner({1, 0}, false);
    ASSERT_EQ(c.Zone({1, 0})->Lien, lien);
    const QStringList lignes = c.Copier().split(u'\n');
    // Header, three pieces, and the empty string that split leaves after the final line end.
    ASSERT_EQ(lignes.size(), 5) << c.Copier().toStdString();
    EXPECT_EQ(lignes[0], QStringLiteral("; Zov Report zones 1"));
    for (int b = 1; b <= 3; ++b)
        EXPECT_TRUE(lignes[b].startsWith(QString::number(b) + QStringLiteral("  cadre "))) << lignes[b].toStdString();
    EXPECT_EQ(lignes[4], QString());
}

TEST(ZonesCopiees, TexteAvecSautDeLigneRefuseEnNommantLaZoneEtLeBloc)
{
    TxConcepteur c;
    TxModele m;
    Zone(Bloc(m, QStringLiteral("Corps"), 20), szTexte, 1, 1, 10, 5).Texte = QStringLiteral("a");
    zov::test::Charger(c, m);
    // The exchange text gives a text zone a single line, so a line break inside the text cannot be
    // written back faithfully.
    c.Modele()->Blocs[0]->Zones[0]->Texte = QStringLiteral("ligne 1\nligne 2");
    c.Selectionner({0, 0}, false);
    EXPECT_EQ(RefusReport([&] { c.Copier(); }),
              U("Copier impossible : la zone texte du bloc « Corps » ne tient pas dans le texte d'échange (un saut de "
                "ligne dans son texte, ou une ligne « fin » seule dans sa formule)."));
    // Cutting fails with the same message as copying and the zone is still there: nothing may be
    // deleted unless the copy succeeded.
    EXPECT_EQ(RefusReport([&] { c.Couper(); }), RefusReport([&] { c.Copier(); }));
    EXPECT_EQ(NombreDeZones(c), 1);

    // A formula line "fin" with blanks around it closes the formula too early.
    c.Modele()->Blocs[0]->Zones[0]->Sorte = szFormule;
    // The end word is recognised without regard to case or surrounding blanks, so "  FIN " would
    // end the formula after "1 +" and leave "2" as a stray line.
    c.Modele()->Blocs[0]->Zones[0]->Formule = QStringLiteral("1 +\n  FIN \n2");
    EXPECT_TRUE(RefusReport([&] { c.Copier(); }).startsWith(U("Copier impossible : la zone formule du bloc « Corps »")));
}

TEST(ZonesCopiees, CopieRelueDonneLesMemesZones)
{
    TxConcepteur c;
    TxModele m;
    m.PoliceParDefaut = QStringLiteral("Verdana");
    TxBloc& b1 = Bloc(m, QStringLiteral("Haut"), 30);
    TxZone& t = Zone(b1, szTexte, 1.25, 2, 30, 5);
    t.Texte = QStringLiteral("Dit \"bonjour\"");
    t.Style.Gras = true;
    t.Style.Police = QStringLiteral("Verdana");
    TxZone& r = Zone(b1, szChamp, 40, 2, 30, 5);
    r.Prefixe = QStringLiteral("Client");
    r.Champ = QStringLiteral("Nom complet");
    r.Format = QStringLiteral("0.00");
    r.Statistique = stSomme;
    TxBloc& b2 = Bloc(m, QStringLiteral("Bas"), 30);
    // The CR LF inside the formula must come back unchanged, as must the blanks that open its
    // second line.
    Zone(b2, szFormule, 1, 1, 20, 5).Formule = QStringLiteral("Client.Nom &\r\n  \"x\"");
    zov::test::Trait(b2, 5, 10, 60, 12).Style.Encre = 0x808080;
    Zone(b2, szCadre, 0, 0, 100, 25).Arrondi = 2;
    Zone(b2, szImage, 2, 2, 30, 20).Fichier = QStringLiteral("logo.png");
    TxZone& cb = Zone(b2, szCodeBarre, 150, 3, 50, 8);
    cb.Champ = QStringLiteral("Code");
    cb.TypeCodeBarre = QStringLiteral("EAN-13");
    cb.OrientationCodeBarre = QStringLiteral("Droite");
    cb.TexteInclus = true;
    zov::test::Charger(c, m);
    TxRefsZones toutes;
    for (int32_t b = 0; b < 2; ++b)
        for (size_t z = 0; z < c.Modele()->Blocs[size_t(b)]->Zones.size(); ++z)
            toutes.append({b, int32_t(z)});
    // Selection order does not matter: template order is written.
    std::reverse(toutes.begin(), toutes.end());
    c.DefinirSelection(toutes);
    const QString texte = c.Copier();
    const TxZonesCopiees relues = LireZonesCopiees(texte);
    ASSERT_EQ(relues.size(), size_t(toutes.size()));
    // Runs on across both blocks, because the copy lists zones block by block in template order.
    size_t k = 0;
    for (int32_t b = 0; b < 2; ++b)
        for (const auto& z : c.Modele()->Blocs[size_t(b)]->Zones) {
            EXPECT_EQ(relues[k].Rang, b + 1);
            // Comparing the written form covers every property that the text carries, without a
            // list of fields here.
            EXPECT_EQ(TexteZone(*relues[k].Zone), TexteZone(*z)) << k;
            ++k;
        }
    // Every text-bearing zone carries its font, even the template's default.
    EXPECT_TRUE(texte.contains(QStringLiteral("police Verdana taille 10 gras"))) << texte.toStdString();
}

TEST(ZonesCopiees, LectureDuTexteDechange)
{
    const QString zone = QStringLiteral("1  texte 1 1 10 5 \"a\"\n");
    struct Cas {
        const char* nom;
        QString texte;
        // Number of zones read, 0 also standing for a refused text. One bad line discards the good
        // ones too: a readable zone followed by "texte x 1" gives 0, not 1. Block numbers start at
        // 1, have at most 8 digits and need a blank or tab after them. Case, accents in the zone
        // word, a leading byte order mark and empty lines are tolerated.
        size_t zones;
    } const cas[] = {
        {"en-tête seul", Entete(), 0},
        {"une zone", Entete() + zone, 1},
        {"casse de l'en-tête", QStringLiteral("; ZOV report ZONES 1\r\n") + zone, 1},
        {"marque d'ordre et lignes vides", QStringLiteral("\uFEFF\n  \r\n\t; Zov Report zones 1 \n\n") + zone + u'\n', 1},
        {"autre version", QStringLiteral("; Zov Report zones 2\n") + zone, 0},
        {"sans en-tête", zone, 0},
        {"bloc à 8 chiffres", Entete() + QStringLiteral("12345678  texte 1 1 10 5 \"a\"\n"), 1},
        {"bloc à 9 chiffres", Entete() + QStringLiteral("123456789  texte 1 1 10 5 \"a\"\n"), 0},
        {"sans blanc après le numéro", Entete() + QStringLiteral("1texte 1 1 10 5 \"a\"\n"), 0},
        {"tabulation après le numéro", Entete() + QStringLiteral("1\ttexte 1 1 10 5 \"a\"\n"), 1},
        {"bloc 0", Entete() + QStringLiteral("0  texte 1 1 10 5 \"a\"\n"), 0},
        {"numéro seul", Entete() + QStringLiteral("1\n"), 0},
        {"mot inconnu", Entete() + QStringLiteral("1  bloc 1 1 10 5\n"), 0},
        {"une ligne illisible gâche tout", Entete() + zone + QStringLiteral("2  texte x 1 10 5 \"a\"\n"), 0},
        {"largeur négative", Entete() + QStringLiteral("1  cadre 1 1 -10 5\n"), 0},
        {"formule fermée", Entete() + QStringLiteral("1  formule 1 1 10 5\r1 +\r\n2\n  Fin\n") + zone, 2},
        {"formule sans fin", Entete() + QStringLiteral("1  formule 1 1 10 5\n1 + 2\n"), 0},
        {"mot de zone accentué", Entete() + QStringLiteral("3  Câdre 1 1 10 5\n"), 1},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(LireZonesCopiees(k.texte).size(), k.zones) << k.nom;

    // Index 15 is the "formule fermée" case; a case inserted before it shifts the index.
    const TxZonesCopiees f = LireZonesCopiees(cas[15].texte);
    ASSERT_EQ(f.size(), 2u);
    // The line end inside the formula is kept, but the one just before the closing "Fin" belongs
    // to the format and is dropped. The opening line ends with a lone CR, which must count as a
    // line end as well.
    EXPECT_EQ(f[0].Zone->Formule, QStringLiteral("1 +\r\n2"));
    EXPECT_EQ(f[1].Zone->Texte, QStringLiteral("a"));
}

TEST(ZonesCopiees, DecouperLignesGardeLesFins)
{
    const QVector<TxLigneCopiee> l = DecouperLignes(QStringLiteral("a\r\nb\rc\n\nd"));
    // Each of the three line ends closes a line and is kept beside it, with CR LF taken as one.
    // The two LF after "c" give an empty line, and "d" has an empty end.
    ASSERT_EQ(l.size(), 5);
    const char* const textes[] = {"a", "b", "c", "", "d"};
    const char* const fins[] = {"\r\n", "\r", "\n", "\n", ""};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l[i].Texte, QString::fromLatin1(textes[i]));
        EXPECT_EQ(l[i].Fin, QString::fromLatin1(fins[i]));
    }
    EXPECT_TRUE(DecouperLignes(QString()).isEmpty());
    // A final line end closes "a" and does not open an empty second line.
    EXPECT_EQ(DecouperLignes(QStringLiteral("a\n")).size(), 1);
}

TEST(ZonesCopiees, PeutCollerSansModeleOuVerrouilleRepondNonSansLever)
{
    const QString texte = Entete() + QStringLiteral("1  texte 1 1 10 5 \"a\"\n");
    TxConcepteur c;
    EXPECT_FALSE(c.PeutColler(texte));
    PreparerCopie(c, {20});
    EXPECT_TRUE(c.PeutColler(texte));
    EXPECT_FALSE(c.PeutColler(QStringLiteral("texte quelconque")));
    c.Verrouiller();
    EXPECT_FALSE(c.PeutColler(texte));
    // Asking with PeutColler answers false for a locked model, while the paste itself raises the
    // message.
    EXPECT_EQ(RefusReport([&] { c.Coller(texte); }), U("Le modèle est verrouillé : déverrouillez-le d'abord (cadenas)"));
}

TEST(ZonesCopiees, CollerPlaceChaqueZoneDansSonBlocEtDansLaPage)
{
    struct Cas {
        const char* nom;
        const char* ligne;
        TxRefZone ref;
        // Expected place in the block after the move. A block number that is too high means the
        // last block, so 5 becomes index 2. Y is brought back inside: 25 in a 10 mm block becomes
        // 10 - 5 = 5, or 0 when the zone is taller than the block. X follows the usable width, 190
        // mm here: 180 + 20 goes too far, so X becomes 170, and a 250 mm zone starts at 0.
        double x, y;
    } const cas[] = {
        {"bloc 5 dans 3 blocs", "5  texte 4 2 10 5 \"a\"", {2, 0}, 4, 2},
        {"20 mm sous un bloc de 10", "2  texte 4 25 10 5 \"a\"", {1, 0}, 4, 5},
        {"plus haute que le bloc", "2  texte 4 25 10 15 \"a\"", {1, 0}, 4, 0},
        {"au-dessus du bloc", "1  texte 4 -3 10 5 \"a\"", {0, 0}, 4, 0},
        {"plus large que la largeur utile", "1  texte 50 1 250 5 \"a\"", {0, 0}, 0, 1},
        {"dépasse à droite", "1  texte 180 1 20 5 \"a\"", {0, 0}, 170, 1},
    };
    for (const Cas& k : cas) {
        // A fresh designer for each case, so that the pasted zone is the first of its block and
        // the modified state comes from this paste.
        TxConcepteur c;
        PreparerCopie(c, {20, 10, 30});
        c.Coller(Entete() + QString::fromLatin1(k.ligne));
        ASSERT_EQ(c.Selection(), TxRefsZones{k.ref}) << k.nom;
        const TxZone& z = *c.Zone(k.ref);
        EXPECT_DOUBLE_EQ(z.X, k.x) << k.nom;
        EXPECT_DOUBLE_EQ(z.Y, k.y) << k.nom;
        EXPECT_TRUE(c.Modifie()) << k.nom;
    }
}

TEST(ZonesCopiees, UnTraitGardeSaLongueurEtSaDirection)
{
    TxConcepteur c;
    PreparerCopie(c, {10});
    c.Coller(Entete() + QStringLiteral("1  ligne 20 30 10 22"));
    const TxZone& z = *c.Zone({0, 0});
    EXPECT_DOUBLE_EQ(z.X, 20);
    // The lower end, at 30, is brought up to the block's bottom at 10. Both ends move by the same
    // -20, so 22 becomes 2 and the slope stays.
    EXPECT_DOUBLE_EQ(z.Y, 10);
    EXPECT_DOUBLE_EQ(z.X2, 10);
    EXPECT_DOUBLE_EQ(z.Y2, 2);
}

TEST(ZonesCopiees, UnCadrePrendLaPoliceDuModeleUnTexteGardeLaSienne)
{
    TxConcepteur c;
    TxModele m;
    m.PoliceParDefaut = QStringLiteral("Verdana");
    m.TailleParDefaut = 12;
    Bloc(m, QStringLiteral("B"), 40);
    zov::test::Charger(c, m);
    TxZone source;
    source.Sorte = szCadre;
    source.Largeur = source.Hauteur = 10;
    source.Style.Police = QStringLiteral("Courier New");
    source.Style.Taille = 8;
    // The block number is put straight before the zone's own text, which brings its leading blanks
    // and its final line end.
    QString texte = Entete() + u'1' + TexteZone(source);
    texte += QStringLiteral("1  texte 1 1 10 5 \"a\" police Times taille 9\n");
    c.Coller(texte);
    // A frame shows no text, so the font of its source is dropped for the template's; the text
    // zone below keeps the one written on its line.
    EXPECT_EQ(c.Zone({0, 0})->Style.Police, QStringLiteral("Verdana"));
    EXPECT_EQ(c.Zone({0, 0})->Style.Taille, 12);
    EXPECT_EQ(c.Zone({0, 1})->Style.Police, QStringLiteral("Times"));
    EXPECT_EQ(c.Zone({0, 1})->Style.Taille, 9);
}

TEST(ZonesCopiees, ChaineCollueDansMoinsDeBlocsPerdSonLien)
{
    TxConcepteur source;
    PreparerCopie(source, {20, 20, 20});
    source.AjouterCadreSurBlocs(1, 2, 10, 5, 50, 10);
    // The frame just added is still selected, so it is copied without a call to Selectionner.
    const QString texte = source.Copier();
    ASSERT_TRUE(texte.contains(QStringLiteral("\n2  cadre"))) << texte.toStdString();

    TxConcepteur c;
    PreparerCopie(c, {20, 20});
    c.Coller(texte);
    // The pieces come from blocks 2 and 3, but the target has two blocks, so the third is brought
    // back to the second and both land there.
    ASSERT_EQ(c.Selection(), (TxRefsZones{{1, 0}, {1, 1}}));
    for (const TxRefZone& r : c.Selection()) {
        // A chain needs its pieces in different blocks. With two in the same one the link is
        // cleared and the open sides closed, which leaves two ordinary frames.
        EXPECT_EQ(c.Zone(r)->Lien, 0);
        EXPECT_TRUE(c.Zone(r)->Ouvert.EstVide());
    }
}

TEST(ZonesCopiees, LaMemeChaineCollueDeuxFoisPrendDeuxNumerosNeufs)
{
    TxConcepteur c;
    PreparerCopie(c, {20, 20, 20});
    c.AjouterCadreSurBlocs(0, 2, 10, 5, 50, 10);
    const int32_t premier = c.Zone({0, 0})->Lien;
    const QString texte = c.Copier();
    c.Coller(texte);
    const int32_t deuxieme = c.Zone(c.Selection().first())->Lien;
    c.Coller(texte);
    const int32_t troisieme = c.Zone(c.Selection().first())->Lien;
    // Pasting must not reuse the number in the text, or the new pieces would join the chain
    // already in the model.
    EXPECT_GT(deuxieme, premier);
    EXPECT_GT(troisieme, deuxieme);
    // Each pasted chain is whole again: one piece in each block.
    for (int32_t lien : {deuxieme, troisieme}) {
        TxPlageLiee p;
        ASSERT_TRUE(PlageDuLien(*c.Modele(), lien, p));
        EXPECT_EQ(p.BlocHaut, 0);
        EXPECT_EQ(p.BlocBas, 2);
    }
    // A paste is one undo step.
    c.Annuler();
    // Three chains of three pieces make 9 zones; each undo takes away one whole paste, giving 6,
    // then 3.
    EXPECT_EQ(NombreDeZones(c), 6);
    c.Annuler();
    EXPECT_EQ(NombreDeZones(c), 3);
}

TEST(ZonesCopiees, UnLienAuPlusGrandNombreResteUnNombrePositif)
{
    TxConcepteur c;
    PreparerCopie(c, {20, 20});
    // 2147483647 is the largest int32_t, so taking the next number after it would overflow. The
    // pasted chains get the lowest free numbers instead, 1 and then 2.
    const QString texte = Entete() + QStringLiteral("1  cadre 10 2 50 18 ouvert bas lien 2147483647\n"
                                                    "2  cadre 10 0 50 5 ouvert haut lien 2147483647\n");
    c.Coller(texte);
    c.Coller(texte);
    EXPECT_EQ(c.Zone({0, 0})->Lien, 1);
    EXPECT_EQ(c.Zone({0, 1})->Lien, 2);
    for (int32_t lien : {1, 2}) {
        TxPlageLiee p;
        EXPECT_TRUE(PlageDuLien(*c.Modele(), lien, p)) << lien;
    }
}

TEST(ZonesCopiees, CollerSansBlocRefuseEtTexteInutilisableNeFaitRien)
{
    TxConcepteur c;
    // No heights, so the model is loaded without a single block.
    PreparerCopie(c, {});
    const QString texte = Entete() + QStringLiteral("1  texte 1 1 10 5 \"a\"\n");
    EXPECT_EQ(RefusReport([&] { c.Coller(texte); }),
              U("Collage impossible : le paramétrage n'a aucun bloc (écrivez d'abord le script)."));
    EXPECT_FALSE(c.PeutAnnuler());

    PreparerCopie(c, {20});
    int changements = 0;
    c.SetOnChange([&] { ++changements; });
    c.Coller(QStringLiteral("; Zov Report zones 2\n1  texte 1 1 10 5 \"a\"\n"));
    // A text of another version is ignored without a message, and it must not notify, add an undo
    // step or mark the model as modified.
    EXPECT_EQ(changements, 0);
    EXPECT_FALSE(c.PeutAnnuler());
    EXPECT_FALSE(c.Modifie());
}

TEST(ZonesCopiees, CouperEstUnPasEtRecollerRemetLesZones)
{
    TxConcepteur c;
    PreparerCopie(c, {20, 20});
    c.AjouterTexte(1, 3, 4, 10, 5, QStringLiteral("a"));
    // The whole template text, so the comparison at the end would also show a change outside the
    // pasted zone.
    const QString avant = c.Texte();
    const QString texte = c.Couper();
    EXPECT_EQ(NombreDeZones(c), 0);
    c.Coller(texte);
    EXPECT_EQ(c.Texte(), avant);
    // The zone returns to its block as the first one and is left selected.
    EXPECT_EQ(c.Selection(), (TxRefsZones{{1, 0}}));
}

} // namespace
