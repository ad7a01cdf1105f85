/*
 * Feeds small template texts to the reader and checks either the exact refusal message or the
 * fields of the model it returns. Nearly all the tests go through LireModeleTexte, which works on
 * a string held in memory; the last two write files and go through LireModele. A refusal is an
 * ExReport whose message Refus hands back as a string, so expected and actual messages are
 * compared whole, line number included. Tests share no state: each builds its own text, and many
 * run a table of cases in a loop with the input streamed into the failure report.
 */
#include "report/templates/Modele.h"

#include "tests/support/Enfant.h"
#include "tests/support/Outils.h"
#include "tests/support/Texte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <string>

using namespace zov::report;
using zov::test::Refus;

namespace {

// Gives back the message of the refusal that the text must cause. The name, when not empty, ends
// the message in parentheses; the default empty name leaves the message without that suffix.
QString Erreur(const char* texte, const char* nom = "")
{
    return Refus<ExReport>([&] { LireModeleTexte(U(texte), U(nom)); });
}

// A block B holding the zone lines given.
std::unique_ptr<TxModele> Zones(const char* lignes)
{
    return LireModeleTexte(QStringLiteral("bloc B\n") + U(lignes) + QStringLiteral("\nfin\n"));
}

TEST(Modele, Erreurs)
{
    const struct {
        const char* Texte;
        // Keywords and values are quoted back as the text wrote them, capitals included: Texte 1 2
        // 3 is refused with "Texte attend quatre mesures", while the lower-case texte of the next
        // case gives a lower-case message.
        const char* Message;
    } cas[] = {
        {"bloc B\n  hauteur 5\n  ligne 0 0 10 0 gras\nfin", "Ligne 3 : Option inconnue \"gras\" (essai.modele)"},
        {"\nbloc B\n  hauteur 5\n", "Ligne 2 : Bloc \"B\" jamais fermé par \"fin\" (essai.modele)"},
        {"modele\n  type X\n", "Ligne 1 : Section modele jamais fermée par \"fin\" (essai.modele)"},
        {"script\nx = 1\n  FIN  \nx = 2\n", "Ligne 4 : Mot-clé inconnu hors section : \"x\" (modele, bloc, script attendus) (essai.modele)"},
        {"script\nx = 1\nfin ; pas une fin\n", "Ligne 1 : Section jamais fermée par \"fin\" (essai.modele)"},
        {"script\nfin\nscript\nfin", "Ligne 3 : Une seule section script par modèle (essai.modele)"},
        {"modele\n  libelle \"abc\nfin", "Ligne 2 : Chaîne non fermée (essai.modele)"},
        {"bloc B\n  champ 1 2 3 4 [Nom\nfin", "Ligne 2 : Crochet non fermé (essai.modele)"},
        {"modele\n  type\nfin", "Ligne 2 : type attend un nom (essai.modele)"},
        {"modele\n  numero \"2\"\nfin", "Ligne 2 : numero attend un entier (essai.modele)"},
        {"modele\n  numero 1e10\nfin", "Ligne 2 : numero attend un entier (essai.modele)"},
        {"modele\n  numero deux\nfin", "Ligne 2 : Mesure attendue pour numero, trouvé \"deux\" (essai.modele)"},
        {"modele\n  libelle a b\nfin", "Ligne 2 : libelle attend un texte (essai.modele)"},
        {"modele\n  page A3\nfin", "Ligne 2 : Format de page inconnu \"A3\" (essai.modele)"},
        {"modele\n  page \"A4\"\nfin", "Ligne 2 : Format de page inconnu \"A4\" (essai.modele)"},
        {"modele\n  page A4 large\nfin", "Ligne 2 : Orientation inconnue \"large\" (portrait ou paysage) (essai.modele)"},
        {"modele\n  page\nfin", "Ligne 2 : page attend un format (A4, A5, Letter) ou largeur L hauteur H (essai.modele)"},
        {"modele\n  page largeur 100 hauteur\nfin", "Ligne 2 : page largeur L hauteur H attendu (essai.modele)"},
        {"modele\n  page largeur 100 haut 50\nfin", "Ligne 2 : page largeur L hauteur H attendu (essai.modele)"},
        {"modele\n  marges 1 2 3\nfin", "Ligne 2 : marges attend quatre mesures : haut droite bas gauche (essai.modele)"},
        {"modele\n  marges 1 2 3 x\nfin", "Ligne 2 : Mesure attendue pour marge gauche, trouvé \"x\" (essai.modele)"},
        {"modele\n  police\nfin", "Ligne 2 : police attend un nom et une taille (essai.modele)"},
        {"modele\n  police Arial inf\nfin", "Ligne 2 : Mesure attendue pour taille, trouvé \"inf\" (essai.modele)"},
        {"modele\n  verrouille oui\nfin", "Ligne 2 : verrouille ne prend pas de valeur : le mot seul verrouille le modèle (essai.modele)"},
        {"modele\n  fin x\nfin", "Ligne 2 : Mot-clé inconnu dans la section modele : \"fin\" (essai.modele)"},
        {"x\n", "Ligne 1 : Mot-clé inconnu hors section : \"x\" (modele, bloc, script attendus) (essai.modele)"},
        {"bloc\nfin", "Ligne 1 : bloc attend un nom (entre guillemets s'il contient un espace) (essai.modele)"},
        {"bloc A\nfin\nbloc a\nfin", "Ligne 3 : Bloc \"a\" déjà défini (essai.modele)"},
        {"bloc \"Été\"\nfin\nbloc ETE\nfin", "Ligne 3 : Bloc \"ETE\" déjà défini (essai.modele)"},
        {"bloc Ete\nfin\nbloc B\nfin\nbloc \"été\"\nfin", "Ligne 5 : Bloc \"été\" déjà défini (essai.modele)"},
        {"bloc \"Œil\"\nfin\nbloc \"œIL\"\nfin", "Ligne 3 : Bloc \"œIL\" déjà défini (essai.modele)"},
        {"bloc B\n  hauteur\nfin", "Ligne 2 : hauteur attend une mesure (essai.modele)"},
        {"bloc B\n  hauteur 1e999\nfin", "Ligne 2 : Mesure attendue pour hauteur, trouvé \"1e999\" (essai.modele)"},
        {"bloc B\n  attributs C X\nfin", "Ligne 2 : Attribut inconnu \"X\" (C, SAV, SAP, B, V) (essai.modele)"},
        {"bloc B\n  zone 1 2 3 4\nfin", "Ligne 2 : Mot-clé inconnu dans un bloc : \"zone\" (essai.modele)"},
        {"bloc B\n  Texte 1 2 3\nfin", "Ligne 2 : Texte attend quatre mesures (essai.modele)"},
        {"bloc B\n  texte 1 2 3 4 mot\nfin", "Ligne 2 : texte attend une chaîne entre guillemets après les mesures (essai.modele)"},
        {"bloc B\n  texte 1 2 3 nan \"t\"\nfin", "Ligne 2 : Mesure attendue pour hauteur, trouvé \"nan\" (essai.modele)"},
        {"bloc B\n  ligne 1 2 0x10 4\nfin", "Ligne 2 : Mesure attendue pour x2, trouvé \"0x10\" (essai.modele)"},
        {"bloc B\n  champ 1 2 3 4\nfin", "Ligne 2 : champ attend une référence de champ après les mesures (essai.modele)"},
        {"bloc B\n  champ 1 2 3 4 \"L.C\"\nfin", "Ligne 2 : Référence de champ attendue (Liste.Champ ou [Nom en clair]) (essai.modele)"},
        {"bloc B\n  champ 1 2 3 4 .C\nfin", "Ligne 2 : Référence de champ mal formée \".C\" (essai.modele)"},
        {"bloc B\n  champ 1 2 3 4 L.\nfin", "Ligne 2 : Référence de champ mal formée \"L.\" (essai.modele)"},
        {"bloc B\n  champ 1 2 3 4 [L]C\nfin", "Ligne 2 : Référence de champ mal formée \"[L]C\" (essai.modele)"},
        {"bloc B\n  image 1 2 3 4\nfin",
         "Ligne 2 : image attend un nom de fichier entre guillemets ou une référence de champ après les mesures (essai.modele)"},
        {"bloc B\n  image 1 2 3 4 logo.PNG\nfin",
         "Ligne 2 : image : un nom de fichier s'écrit entre guillemets (\"logo.PNG\") ; sans guillemets, c'est une référence de champ "
         "(DefSte.Logo) (essai.modele)"},
        {"bloc B\n  image 1 2 3 4 \"a.png\" gras\nfin", "Ligne 2 : Option inconnue \"gras\" (essai.modele)"},
        {"bloc B\n  texte 1 2 3 4 \"t\" \"gras\"\nfin", "Ligne 2 : Option inconnue \"gras\" (essai.modele)"},
        {"bloc B\n  texte 1 2 3 4 \"t\" taille\nfin", "Ligne 2 : taille attend une valeur (essai.modele)"},
        {"bloc B\n  texte 1 2 3 4 \"t\" aligne haut\nfin", "Ligne 2 : Alignement inconnu \"haut\" (gauche, centre, droite) (essai.modele)"},
        {"bloc B\n  texte 1 2 3 4 \"t\" vertical gauche\nfin",
         "Ligne 2 : Alignement vertical inconnu \"gauche\" (haut, milieu, bas) (essai.modele)"},
        {"bloc B\n  texte 1 2 3 4 \"t\" encre 12345G\nfin", "Ligne 2 : Couleur RRGGBB attendue pour encre, trouvé \"12345G\" (essai.modele)"},
        {"bloc B\n  cadre 1 2 3 4 fond FFF\nfin", "Ligne 2 : Couleur RRGGBB attendue pour fond, trouvé \"FFF\" (essai.modele)"},
        {"bloc B\n  champ 1 2 3 4 L.C stat total\nfin", "Ligne 2 : Statistique inconnue \"total\" (essai.modele)"},
        {"bloc B\n  codebarre 1 2 3 4 L.C orientation haut\nfin",
         "Ligne 2 : Orientation inconnue \"haut\" (normal, gauche, droite, inverse) (essai.modele)"},
        {"bloc B\n  cadre 1 2 3 4 lien 0\nfin", "Ligne 2 : lien attend un entier positif (1, 2, ...), pas \"0\" (essai.modele)"},
        {"bloc B\n  cadre 1 2 3 4 lien 1.5\nfin", "Ligne 2 : lien attend un entier positif (1, 2, ...), pas \"1.5\" (essai.modele)"},
        {"bloc B\n  cadre 1 2 3 4 lien 2147483648\nfin",
         "Ligne 2 : lien attend un entier positif (1, 2, ...), pas \"2147483648\" (essai.modele)"},
        {"bloc B\n  cadre 1 2 3 4 lien deux\nfin", "Ligne 2 : Mesure attendue pour lien, trouvé \"deux\" (essai.modele)"},
        {"bloc B\n  cadre 1 2 3 4 ouvert gauche\nfin", "Ligne 2 : ouvert attend haut, bas ou haut bas, pas \"gauche\" (essai.modele)"},
        {"bloc B\n  formule 1 2 3 4\nx = 1\n", "Ligne 2 : Section jamais fermée par \"fin\" (essai.modele)"},
    };
    // EXPECT rather than ASSERT, so one wrong message does not hide the cases after it; the
    // streamed text tells which case failed.
    for (const auto& c : cas)
        EXPECT_EQ(Erreur(c.Texte, "essai.modele"), U(c.Message)) << c.Texte;
    // Without a name, the message stands alone.
    EXPECT_EQ(Erreur("x"), U("Ligne 1 : Mot-clé inconnu hors section : \"x\" (modele, bloc, script attendus)"));
}

// Measures of up to 15 digits take a quick path, the others the library's:
// the same correctly rounded value either way.
TEST(Modele, MesuresExactes)
{
    // Ecrit is the template's spelling and Lu the one std::from_chars accepts, which takes neither
    // a decimal comma nor a leading plus: 2,5 is paired with 2.5 and +12.75 with 12.75. The
    // lengths sit on both sides of the limit, with 999999999999999 at 15 digits and
    // 1234567890123456 at 16. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it must
    // be rounded just as the library rounds it.
    const struct {
        const char* Ecrit;
        const char* Lu; // as the library reads it
    } cas[] = {{"0.1", "0.1"},   {"2,5", "2.5"},       {"-0.3", "-0.3"},  {"+12.75", "12.75"},
               {".5", ".5"},     {"7.", "7."},         {"1e2", "1e2"},    {"123456789012345", "123456789012345"},
               {"1234567890123456.7", "1234567890123456.7"}, {"0.0000000000000001", "0.0000000000000001"},
               {"0.00000000000000001", "0.00000000000000001"}, {"0", "0"}, {"007", "007"}, {"999999999999999", "999999999999999"},
               {"1234567890123456", "1234567890123456"}, {"9007199254740993", "9007199254740993"}};
    for (const auto& c : cas) {
        const auto m = Zones((std::string("  hauteur ") + c.Ecrit).c_str());
        // Stays 0 if the library refuses the spelling, so a bad Lu entry shows up as a mismatch in
        // the cases whose value is not zero.
        double attendu = 0;
        std::from_chars(c.Lu, c.Lu + std::strlen(c.Lu), attendu);
        // Compares the bits, because EXPECT_DOUBLE_EQ accepts values a few units in the last place
        // apart and would let a wrongly rounded result through. It also tells 0 from -0.
        EXPECT_EQ(std::bit_cast<uint64_t>(m->Blocs[0]->Hauteur), std::bit_cast<uint64_t>(attendu)) << c.Ecrit;
    }
}

TEST(Modele, EnTeteEtPage)
{
    // Format and orientation are read in any case, and paysage swaps the sides: A5 is 148 by 210,
    // so A5 paysage gives 210 by 148. With no orientation, as for Letter, the page stays upright.
    // The explicit form takes any measure the reader knows, comma, exponent and minus sign
    // included: -1e1 gives -10.
    const struct {
        const char* Page;
        double Largeur, Hauteur;
    } pages[] = {{"A5 paysage", 210, 148}, {"A4 portrait", 210, 297}, {"a4 PAYSAGE", 297, 210}, {"Letter", 215.9, 279.4},
                 {"largeur 100 hauteur 50", 100, 50}, {"largeur 12,5 hauteur -1e1", 12.5, -10}};
    for (const auto& p : pages) {
        // The section word is written with a capital and an accent here, and must still open the
        // modele section.
        const auto m = LireModeleTexte(QStringLiteral("Modèle\n  page ") + U(p.Page) + QStringLiteral("\nfin"));
        EXPECT_DOUBLE_EQ(m->LargeurPage, p.Largeur) << p.Page;
        EXPECT_DOUBLE_EQ(m->HauteurPage, p.Hauteur) << p.Page;
    }
    // A fractional numero is rounded to the nearest integer and a tie goes to the even one: 2.5
    // gives 2 but 3.5 gives 4, and 1,5 gives 2. A plain round-half-up would turn 2.5 into 3 and
    // fail the first case.
    const struct {
        const char* Numero;
        int32_t Valeur;
    } numeros[] = {{"2.5", 2}, {"3.5", 4}, {"1,5", 2}, {"-0.5", 0}, {"7", 7}, {"+2.6", 3}};
    for (const auto& n : numeros)
        EXPECT_EQ(LireModeleTexte(QStringLiteral("modele\nnumero ") + U(n.Numero) + QStringLiteral("\nfin"))->Numero, n.Valeur) << n.Numero;

    // One text for several rules: a byte-order mark before the first comment, a quote left open
    // inside a comment, a semicolon inside a quoted text, and a second modele section. The second
    // section sets the type alone, so the other values checked below must survive from the first.
    const auto m = LireModeleTexte(U("\xEF\xBB\xBF; un\n\n  ; deux ; \"x\nMODELE ; commentaire\n"
                                     "  type FACTURE\n  libelle \"Le \"\"bon\"\" ; modèle\"\n  marges 1 2,5 3 4\n"
                                     "  police \"Times New Roman\" 11\n  verrouille\nfin\n; ailleurs\n"
                                     "modele\n  type AVOIR\nfin\n"));
    // The header is made of the comment lines found before the first section. They keep their
    // leading blanks, the empty line between them is dropped, and the later comment "; ailleurs"
    // is not added.
    EXPECT_EQ(m->EnTete, (QStringList{"; un", "  ; deux ; \"x"}));
    EXPECT_EQ(m->TypeEdition, QStringLiteral("AVOIR"));
    // Inside quotes a doubled quote stands for one quote, and a semicolon is plain text instead of
    // the start of a comment.
    EXPECT_EQ(m->Libelle, U("Le \"bon\" ; modèle"));
    // The four margins are written top, right, bottom, left, so the second measure, 2,5, is the
    // right one.
    EXPECT_DOUBLE_EQ(m->MargeDroite, 2.5);
    EXPECT_EQ(m->PoliceParDefaut, QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(m->TailleParDefaut, 11);
    EXPECT_TRUE(m->Verrouille);

    // Nothing but comments: the defaults.
    const auto vide = LireModeleTexte(QStringLiteral("; seul\n"));
    // Comments are kept as the header even when no section follows them.
    EXPECT_EQ(vide->EnTete, QStringList{"; seul"});
    EXPECT_TRUE(vide->Blocs.empty());
    // A page that is never described is 210 wide, the upright A4 width.
    EXPECT_DOUBLE_EQ(vide->LargeurPage, 210);
    EXPECT_EQ(vide->PoliceParDefaut, QStringLiteral("Arial"));
    EXPECT_TRUE(vide->Script.isEmpty());
}

TEST(Modele, Zones)
{
    // One block with one zone or more of each kind tried here, each with its own options. The
    // checks below reach the zones by index, so their order in this text matters: adding a zone in
    // the middle shifts every index after it.
    const auto m = Zones("  hauteur 12,5\n  attributs SAV\n  attributs c sap b v ; la seconde compte\n"
                         "  champ 1 2 3 4 Liste.Champ.Suite format \"0.00\" stat somme deborde basdebloc replie\n"
                         "  champ 1 2 3 4 [Nom en clair] police Courier taille 8 gras italique souligne aligne centre vertical bas\n"
                         "  champ 1 2 3 4 [Ma liste].[Nom complet] encre 00ff00 fond FF0000\n"
                         "  image 1 2 3 4 DefSte.Logo lien 2\n"
                         "  image 1 2 3 4 \"logo.png\"\n"
                         "  ligne 10 5 2 8 epaisseur 0.5 double encre 0000FF\n"
                         "  cadre 0 0 3 4 arrondi 2 ouvert bas haut lien 3\n"
                         "  codebarre 1 2 3 4 L.C type \"Code 128\" orientation Gauche texteinclus\n"
                         "  \"texte\" 1 2 3 4 \"a \"\"b\"\" ; c\"");
    const TxBloc& b = *m->Blocs[0];
    EXPECT_DOUBLE_EQ(b.Hauteur, 12.5);
    // The second attributs line replaces the first instead of adding to it: the four values are
    // those of c, sap, b and v, and nothing is left of SAV.
    EXPECT_EQ(b.Attributs, (TxAttributsBloc{abNonImprime, abSautApres, abBasDePage, abVide}));
    // Stops the test if the count is wrong, since the indexes 0 to 8 used below would otherwise
    // run past the end.
    ASSERT_EQ(b.Zones.size(), 9u);
    const TxZone& c = *b.Zones[0];
    // An unbracketed reference is cut at its first dot and the rest stays whole: Liste.Champ.Suite
    // gives Liste and Champ.Suite.
    EXPECT_EQ(c.Prefixe, QStringLiteral("Liste"));
    EXPECT_EQ(c.Champ, QStringLiteral("Champ.Suite"));
    EXPECT_FALSE(c.Crochets);
    EXPECT_EQ(c.Format, QStringLiteral("0.00"));
    EXPECT_EQ(c.Statistique, stSomme);
    EXPECT_TRUE(c.Deborde && c.BasDeBloc && c.Replie);
    const TxZone& n = *b.Zones[1];
    // A single bracketed name with no dot after it is a field without a prefix; its blanks belong
    // to the name.
    EXPECT_TRUE(n.Prefixe.isEmpty());
    EXPECT_EQ(n.Champ, QStringLiteral("Nom en clair"));
    EXPECT_TRUE(n.Crochets);
    EXPECT_EQ(n.Style.Police, QStringLiteral("Courier"));
    EXPECT_DOUBLE_EQ(n.Style.Taille, 8);
    EXPECT_TRUE(n.Style.Gras && n.Style.Italique && n.Style.Souligne);
    EXPECT_EQ(n.Style.Aligne, alCentre);
    EXPECT_EQ(n.Style.AligneV, avBas);
    const TxZone& l = *b.Zones[2];
    // With two bracketed parts, the dot between the brackets separates prefix from field, and the
    // brackets themselves are not kept.
    EXPECT_EQ(l.Prefixe, QStringLiteral("Ma liste"));
    EXPECT_EQ(l.Champ, QStringLiteral("Nom complet"));
    // Colours are read as RRGGBB in either case, with red in the highest byte: 00ff00 gives
    // 0x00FF00.
    EXPECT_EQ(l.Style.Encre, 0x00FF00);
    EXPECT_EQ(l.Style.Fond, 0xFF0000);
    // Quotes decide what an image is: unquoted, DefSte.Logo is a field reference; quoted, logo.png
    // in the next zone is a file name.
    EXPECT_TRUE(b.Zones[3]->ImageDeChamp());
    EXPECT_EQ(b.Zones[3]->Prefixe, QStringLiteral("DefSte"));
    EXPECT_EQ(b.Zones[3]->Lien, 2);
    EXPECT_EQ(b.Zones[4]->Fichier, QStringLiteral("logo.png"));
    EXPECT_FALSE(b.Zones[4]->ImageDeChamp());
    const TxZone& t = *b.Zones[5];
    // The line goes from (10, 5) to (2, 8). X2 keeps the written end point, while width and height
    // are the distances without sign: 10 - 2 = 8 and 8 - 5 = 3. A line drawn leftwards therefore
    // has a positive width.
    EXPECT_DOUBLE_EQ(t.X2, 2);
    EXPECT_DOUBLE_EQ(t.Largeur, 8);
    EXPECT_DOUBLE_EQ(t.Hauteur, 3);
    EXPECT_DOUBLE_EQ(t.Epaisseur, 0.5);
    EXPECT_TRUE(t.DoubleTrait);
    const TxZone& k = *b.Zones[6];
    // No epaisseur is written for this frame, so this is the default thickness.
    EXPECT_DOUBLE_EQ(k.Epaisseur, 0.3);
    // The two open sides form a set, so "bas haut" is equal to "haut bas".
    EXPECT_EQ(k.Ouvert, (TxBordsCadre{bcHaut, bcBas}));
    EXPECT_EQ(k.Lien, 3);
    const TxZone& cb = *b.Zones[7];
    EXPECT_EQ(cb.TypeCodeBarre, QStringLiteral("Code 128"));
    // The orientation is kept as the template spelled it, capital included, although it is
    // recognised in any case.
    EXPECT_EQ(cb.OrientationCodeBarre, QStringLiteral("Gauche"));
    EXPECT_TRUE(cb.TexteInclus);
    // The last zone starts with its keyword between quotes, which is accepted as if it were bare.
    EXPECT_EQ(b.Zones[8]->Texte, U("a \"b\" ; c"));

    // An attributs line alone empties the set.
    EXPECT_TRUE(Zones("  attributs SAV\n  attributs")->Blocs[0]->Attributs.EstVide());
}

// Words are scanned up to the line's terminator: a last line without one,
// a NUL inside a word and the controls that fold onto the 4 and 5 of A4
// and A5 are read as any other character.
TEST(Modele, CaracteresEnBordDeLigne)
{
    // The array is static because fromRawData refers to the characters without copying them, so
    // they must outlive the string. The size minus one leaves the literal's terminator out: the
    // text ends on its three blanks, which must not become part of the word xy.
    static const char16_t brut[] = u"modele\nfin\nxy   ";
    const QString sansFin = QString::fromRawData(reinterpret_cast<const QChar*>(brut), qsizetype(std::size(brut) - 1));
    EXPECT_EQ(Refus<ExReport>([&] { LireModeleTexte(sansFin); }),
              U("Ligne 3 : Mot-clé inconnu hors section : \"xy\" (modele, bloc, script attendus)"));

    // The field name must continue past the NUL; a reader that took it for the end of the text
    // would return C alone.
    const QString nul = QStringLiteral("bloc B\n  champ 1 2 3 4 L.C") + QChar(0) + QStringLiteral("D\nfin");
    EXPECT_EQ(LireModeleTexte(nul)->Blocs[0]->Zones[0]->Champ, QStringLiteral("C") + QChar(0) + QStringLiteral("D"));

    // The characters 0x14 and 0x15 differ from the digits 4 (0x34) and 5 (0x35) by the bit 0x20,
    // the same one that separates upper from lower case in ASCII letters. A comparison that sets
    // this bit on every character would read A followed by 0x14 as A4.
    for (const char16_t c : {u'\x14', u'\x15'}) {
        const QString page = QStringLiteral("A") + QChar(c);
        EXPECT_EQ(Refus<ExReport>([&] { LireModeleTexte(QStringLiteral("modele\n  page ") + page + QStringLiteral("\nfin")); }),
                  QStringLiteral("Ligne 2 : Format de page inconnu \"%1\"").arg(page));
    }
    // The counterpart of the two refusals: a real digit after a lower-case letter is accepted, and
    // the page is upright by default.
    EXPECT_DOUBLE_EQ(LireModeleTexte(QStringLiteral("modele\n  page a5\nfin"))->LargeurPage, 148);

    // Keywords in the last characters of a text with nothing after it, and
    // in a quoted text made single: found as anywhere else.
    static const char16_t auBout[] = u"bloc B\n  \"TEXTE\" 0 0 1 1 \"t\"\n  ligne 1 2 3 4\nFIN\n";
    const auto m = LireModeleTexte(QString::fromRawData(reinterpret_cast<const QChar*>(auBout), qsizetype(std::size(auBout) - 1)));
    ASSERT_EQ(m->Blocs.size(), 1u);
    ASSERT_EQ(m->Blocs[0]->Zones.size(), 2u);
    // Quoting a keyword does not stop it from being one, and capitals do not either.
    EXPECT_EQ(m->Blocs[0]->Zones[0]->Sorte, szTexte);
    EXPECT_EQ(m->Blocs[0]->Zones[1]->Sorte, szLigne);
    // The doubled quote becomes one quote inside the word, which is then te"xte and no keyword.
    // The message shows the word after that replacement.
    EXPECT_EQ(Refus<ExReport>([&] { LireModeleTexte(QStringLiteral("bloc B\n  \"te\"\"xte\" 0 0 1 1\nfin")); }),
              QStringLiteral("Ligne 2 : Mot-clé inconnu dans un bloc : \"te\"xte\""));
    // Four quotes are an opening quote, a doubled one and a closing one: a word made of a single
    // quote, shown between the quotes of the message.
    EXPECT_EQ(Refus<ExReport>([&] { LireModeleTexte(QStringLiteral("bloc B\n  \"\"\"\"\nfin\n")); }),
              QStringLiteral("Ligne 2 : Mot-clé inconnu dans un bloc : \"\"\""));
}

TEST(Modele, PolicesParDefautEnFinDeLecture)
{
    // The default font changes after the block has been read. Zones without a font or size of
    // their own must take the last default, Tahoma 9, not the Arial 10 in force when their line
    // was read.
    const auto m = LireModeleTexte(QStringLiteral("modele\n  police Arial 10\nfin\nbloc B\n  texte 0 0 1 1 \"a\"\n"
                                                  "  texte 0 0 1 1 \"b\" police Verdana\n  texte 0 0 1 1 \"c\" taille 14\nfin\n"
                                                  "modele\n  police Tahoma 9\nfin\n"));
    const auto& z = m->Blocs[0]->Zones;
    EXPECT_EQ(z[0]->Style.Police, QStringLiteral("Tahoma"));
    EXPECT_DOUBLE_EQ(z[0]->Style.Taille, 9);
    // Font and size are filled in separately: this zone names Verdana and still takes its size
    // from the default.
    EXPECT_EQ(z[1]->Style.Police, QStringLiteral("Verdana"));
    EXPECT_DOUBLE_EQ(z[1]->Style.Taille, 9);
    EXPECT_EQ(z[2]->Style.Police, QStringLiteral("Tahoma"));
    EXPECT_DOUBLE_EQ(z[2]->Style.Taille, 14);

    // Over several blocks, the zones that name a font or a size keep theirs,
    // whichever of the two defaults changes.
    const QString blocs = QStringLiteral("bloc A\n  texte 0 0 1 1 \"a\" police Verdana\n  cadre 0 0 1 1\nfin\n"
                                         "bloc B\n  texte 0 0 1 1 \"b\" taille 14\n  texte 0 0 1 1 \"c\"\nfin\nbloc C\nfin\n"
                                         "bloc D\n  texte 0 0 1 1 \"d\" taille 7 police Courier\n  champ 0 0 1 1 L.C\nfin\n");
    // The six entries follow the zones across the blocks: a and its frame in A, b and c in B, d
    // and its field in D; C is empty. The first row has no modele section and so shows the
    // built-in defaults, Arial 10. The second changes the font alone, the third the size alone,
    // the fourth both. For instance, zone b keeps 14 in every row while its font goes from Arial
    // to Tahoma.
    const struct {
        const char* Modele;
        const char* Polices[6];
        double Tailles[6];
    } cas[] = {{"", {"Verdana", "Arial", "Arial", "Arial", "Courier", "Arial"}, {10, 10, 14, 10, 7, 10}},
               {"modele\n  police Tahoma\nfin\n", {"Verdana", "Tahoma", "Tahoma", "Tahoma", "Courier", "Tahoma"}, {10, 10, 14, 10, 7, 10}},
               {"modele\n  police Arial 9\nfin\n", {"Verdana", "Arial", "Arial", "Arial", "Courier", "Arial"}, {9, 9, 14, 9, 7, 9}},
               {"modele\n  police Tahoma 9\nfin\n", {"Verdana", "Tahoma", "Tahoma", "Tahoma", "Courier", "Tahoma"}, {9, 9, 14, 9, 7, 9}}};
    for (const auto& c : cas) {
        // The modele section is appended after the blocks, so each zone has already been read when
        // the default changes.
        const auto r = LireModeleTexte(blocs + U(c.Modele));
        // Borrowed pointers, valid while the model r lives, which is until the end of this turn of
        // the loop.
        std::vector<const TxZone*> zones;
        for (const auto& b : r->Blocs)
            for (const auto& zone : b->Zones)
                zones.push_back(zone.get());
        // The expected arrays have six entries, so another count must stop the test before they
        // are indexed.
        ASSERT_EQ(zones.size(), 6u);
        for (size_t k = 0; k < zones.size(); ++k) {
            EXPECT_EQ(zones[k]->Style.Police, U(c.Polices[k])) << c.Modele << k;
            EXPECT_DOUBLE_EQ(zones[k]->Style.Taille, c.Tailles[k]) << c.Modele << k;
        }
    }
}

// Zones read together share their room: each one still lives and goes on
// its own, moved out of its model, freed before or after it, or left by a
// reading that fails further on.
TEST(Modele, ZonesLibresDeLeurModele)
{
    // Three blocks of thirty zones. Each zone carries its block and rank both in its text and in
    // its x and y, so that a zone found later can be recognised as the right one.
    QString texte;
    for (int b = 0; b < 3; ++b) {
        texte += QStringLiteral("bloc B%1\n").arg(b);
        for (int z = 0; z < 30; ++z)
            texte += QStringLiteral("  texte %1 %2 1 1 \"Z%1-%2\"\n").arg(b).arg(z);
        texte += QStringLiteral("fin\n");
    }
    // Declared outside the inner scope so that the zones kept here outlive the model.
    std::vector<std::unique_ptr<TxZone>> gardees;
    {
        auto m = LireModeleTexte(texte);
        ASSERT_EQ(m->Blocs.size(), 3u);
        for (auto& b : m->Blocs)
            for (size_t z = 0; z < b->Zones.size(); z += 7)
                gardees.push_back(std::move(b->Zones[z]));
        // Some freed while the model lives, the model freed with the rest.
        for (auto& b : m->Blocs)
            b->Zones.erase(b->Zones.begin() + 1, b->Zones.begin() + 4);
        // A zone made on its own, not by a reading, goes into the same vector: the one pointer
        // type must be able to free both kinds.
        auto ailleurs = std::make_unique<TxZone>();
        ailleurs->Texte = QStringLiteral("tas");
        gardees.push_back(std::move(ailleurs));
    }
    ASSERT_EQ(gardees.size(), 3u * 5u + 1u);
    for (size_t k = 0; k + 1 < gardees.size(); ++k) {
        // Finds block and rank again from the position: k = 8 gives block 1 and rank 3 * 7 = 21,
        // hence the text Z1-21. The last entry is the separate zone and is left out of the loop.
        const int b = int(k / 5), z = int(k % 5) * 7;
        EXPECT_EQ(gardees[k]->Texte, QStringLiteral("Z%1-%2").arg(b).arg(z));
        EXPECT_DOUBLE_EQ(gardees[k]->X, b);
        EXPECT_DOUBLE_EQ(gardees[k]->Y, z);
    }
    EXPECT_EQ(gardees.back()->Texte, QStringLiteral("tas"));
    // Frees the five zones of the first block and the first of the second, with the model already
    // gone, then the rest.
    gardees.erase(gardees.begin(), gardees.begin() + 6);
    gardees.clear();
    // A fault after forty zones frees those already made.
    EXPECT_EQ(Refus<ExReport>([&] { LireModeleTexte(texte + QStringLiteral("bloc C\n  texte 0 0 1 1\nfin\n")); }),
              QStringLiteral("Ligne 98 : texte attend une chaîne entre guillemets après les mesures"));
}

TEST(Modele, Corps)
{
    // Each body line keeps its own terminator; a closing line closes only alone.
    const auto m = LireModeleTexte(QStringLiteral("bloc B\n  formule 0 0 1 1\r\na\r\n\r\nb ; fin\rc\n  Fin \nfin ; le bloc\n"
                                                  "script\nfin ; reste\n' note\n\tFIN\t\n"));
    // The body keeps its mixed line ends and its empty line, but not the end of its last line. "b
    // ; fin" is content, whereas "  Fin " closes the formula, since blanks and case do not count.
    // The block's own "fin ; le bloc" does accept a comment after the word, unlike a body.
    EXPECT_EQ(m->Blocs[0]->Zones[0]->Formule, QStringLiteral("a\r\n\r\nb ; fin\rc"));
    // "fin ; reste" is script text because something follows the word; the line holding FIN
    // between two tabs closes the section.
    EXPECT_EQ(m->Script, QStringLiteral("fin ; reste\n' note"));
    // A body closed at once is empty, and the closing word of the script works without a line end
    // after it.
    const auto vide = LireModeleTexte(QStringLiteral("bloc B\n  formule 0 0 1 1\n  fin\nfin\nscript\nfin"));
    EXPECT_TRUE(vide->Blocs[0]->Zones[0]->Formule.isEmpty());
}

TEST(Modele, FinsDeLignesEnToutePlace)
{
    // Short lines close together and CR LF pairs at every place of the
    // text: the lines, bodies and line numbers are those of the terminators.
    // In this order, a CR is never followed by the LF of the next line.
    const QString fins[] = {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\n")};
    // The first comment grows by one character each time, which moves every later line end by one
    // place; with the three possible starting terminators this makes 210 texts.
    for (int decalage = 0; decalage < 70; ++decalage)
        for (int premier = 0; premier < 3; ++premier) {
            int k = premier, lignes = 0;
            // Hands out the next terminator in the cycle and counts it, so lignes is always the
            // number of lines ended so far.
            const auto fin = [&] {
                ++lignes;
                return fins[k++ % 3];
            };
            const QString tete = QStringLiteral("; ") + QString(decalage, u'x');
            QString texte = tete + fin() + QStringLiteral("bloc B") + fin() + QStringLiteral("  formule 0 0 1 1") + fin();
            QString corps;
            for (const char* l : {"a", "", "bb", "", "", "c", "dd", "", "e", "", "", "", "ff"})
                corps += U(l) + fin();
            // The end of the last body line is not part of the formula; it is two characters long
            // for CR LF and one otherwise.
            const QString attendu = corps.chopped(corps.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
            texte += corps + QStringLiteral("  fin") + fin() + QStringLiteral("fin") + fin();
            // The number identifies the case: 47 means decalage 15 and premier 2, since 15 * 3 + 2
            // = 47.
            SCOPED_TRACE(decalage * 3 + premier);
            const auto m = LireModeleTexte(texte);
            // The comment must come back without its terminator, whichever of the three it was.
            EXPECT_EQ(m->EnTete, QStringList{tete});
            EXPECT_EQ(m->Blocs[0]->Zones[0]->Formule, attendu);
            // The last line, without a terminator, has the next number.
            EXPECT_EQ(Refus<ExReport>([&] { LireModeleTexte(texte + u'x'); }),
                      QStringLiteral("Ligne %1 : Mot-clé inconnu hors section : \"x\" (modele, bloc, script attendus)").arg(lignes + 1));
        }
}

// An LF then a CR are two line ends, a CR LF pair one; a byte-order mark
// is no character of the first line.
TEST(Modele, FinsDeLignesMelees)
{
    const struct {
        const char16_t* Texte;
        int Ligne; // of the unknown word "x"
    } cas[] = {{u"\n\rx", 3},          {u"\r\rx\n", 3},      {u"\r\n\r\nx", 3},     {u"\n\r\n\rx\r", 4},
               {u"\xFEFF\r\nx", 2},    {u"\xFEFFx", 1},        {u"\xFEFF  x  ; y", 1}, {u"; a\r\n\r\n\n\r ; b\rx", 6},
               {u"bloc B\r\n  formule 0 0 1 1\n\r  fin\rfin\n\rx", 7}};
    for (const auto& c : cas) {
        const QString texte = QString::fromUtf16(c.Texte);
        EXPECT_EQ(Refus<ExReport>([&] { LireModeleTexte(texte); }),
                  QStringLiteral("Ligne %1 : Mot-clé inconnu hors section : \"x\" (modele, bloc, script attendus)").arg(c.Ligne))
            << texte.toStdString();
    }
    const auto m = LireModeleTexte(QStringLiteral("; a\n\r; b\r\nbloc B\n  formule 0 0 1 1\na\n\rb\n\r  fin\nfin\n\r"));
    EXPECT_EQ(m->EnTete, (QStringList{"; a", "; b"}));
    // The body has four lines: a, an empty one, b and another empty one. Only the last terminator,
    // a CR, is removed, so the LF that ends b stays.
    EXPECT_EQ(m->Blocs[0]->Zones[0]->Formule, QStringLiteral("a\n\rb\n"));
    // A text with no content is no error: it gives a model without header, blocks or script.
    for (const char16_t* vide : {u"", u"\xFEFF", u"\xFEFF\n", u"\r\n\r"}) {
        const auto r = LireModeleTexte(QString::fromUtf16(vide));
        EXPECT_TRUE(r->Blocs.empty() && r->EnTete.isEmpty() && r->Script.isEmpty());
    }
}

// Every code of the basic plane but the line ends: a blank between two
// tokens exactly when QChar::isSpace says so, else a character of the word
// it stands in (";" and "[" aside, which end it or open a bracket).
TEST(Modele, ChaqueCaractere)
{
    int blancs = 0;
    // The counter is wider than 16 bits because a char16_t is never greater than 0xFFFF and the
    // loop would not end. Surrogates are tried too, each alone.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        if (u == u'\n' || u == u'\r')
            continue;
        const QChar x{char16_t(u)};
        // If x is a blank, the line is the word hauteur and the measure 5; if not, the two run
        // together into an unknown word, or the measure is missing, and the text is refused.
        const QString mesure = QStringLiteral("bloc B\n  hauteur") + x + QStringLiteral("5\nfin\n");
        bool lu = false;
        // A refusal is an expected answer here and leaves lu false; any exception of another type
        // still fails the test.
        try {
            lu = LireModeleTexte(mesure)->Blocs[0]->Hauteur == 5;
        } catch (const ExReport&) {
        }
        EXPECT_EQ(lu, x.isSpace()) << std::hex << unsigned(u);
        blancs += lu;
        if (x.isSpace() || u == u';' || u == u'[')
            continue;
        // The same character inside a field name must come back unchanged, which covers quotes,
        // dots, NUL and control characters.
        const QString champ = QStringLiteral("bloc B\n  champ 0 0 1 1 L.a") + x + QStringLiteral("b\nfin\n");
        EXPECT_EQ(LireModeleTexte(champ)->Blocs[0]->Zones[0]->Champ, QStringLiteral("a") + x + QStringLiteral("b")) << std::hex << unsigned(u);
    }
    // Pins the count on top of the comparison with isSpace. U+2028 and U+2029 are among the
    // nineteen: they separate words and do not end the line.
    EXPECT_EQ(blancs, 23); // space, tab, VT, FF and nineteen beyond ASCII
}

// Hundreds of names that differ by their last characters, then one met
// again in another case or with accents: refused on its own line.
TEST(Modele, NomsDeBlocsNombreux)
{
    QString texte;
    for (int b = 0; b < 300; ++b)
        texte += QStringLiteral("bloc B%1\nfin\nbloc \"Été %1\"\nfin\n").arg(b);
    EXPECT_EQ(LireModeleTexte(texte)->Blocs.size(), 600u);
    const struct {
        const char* Nom;
        int Ligne;
    } cas[] = {{"b150", 1201}, {"B299", 1201}, {"\"ETE 7\"", 1201}, {"\"ete 0\"", 1201}};
    // The message names the block as it was written the second time, without the quotes of the
    // source: "ETE 7" is refused although the first block was called Été 7.
    for (const auto& c : cas)
        EXPECT_EQ(Refus<ExReport>([&] { LireModeleTexte(texte + QStringLiteral("bloc ") + U(c.Nom) + QStringLiteral("\nfin\n")); }),
                  QStringLiteral("Ligne %1 : Bloc \"%2\" déjà défini").arg(c.Ligne).arg(QString(U(c.Nom)).remove(u'"')))
            << c.Nom;
    // Names that only resemble the existing ones must still be accepted, or the refusals above
    // would prove little.
    EXPECT_EQ(LireModeleTexte(texte + QStringLiteral("bloc B300\nfin\nbloc \"Été 300\"\nfin\n"))->Blocs.size(), 602u);
}

TEST(Modele, Fichiers)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.path() + QStringLiteral("/absent.modele");
    // Written out instead of using Refus because the exception's line is checked too: a missing
    // file concerns no line, which is given as 0.
    try {
        LireModele(chemin);
        FAIL() << "pas d'erreur";
    } catch (const ExReport& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Modèle introuvable : ") + chemin);
        EXPECT_EQ(e.Ligne(), 0);
    }
    // A byte-order mark changes nothing, line numbers included.
    const QByteArray texte = "modele\n  numero 3\nfin\nx\n";
    // The same content with and without the mark must give the same line number, then the same
    // model.
    for (const QByteArray& octets : {texte, QByteArray("\xEF\xBB\xBF") + texte}) {
        QFile f(dossier.path() + QStringLiteral("/essai.modele"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
        // Closing writes out what is buffered before the reader opens the file by its name.
        f.close();
        // The suffix is the file's name without its folder.
        EXPECT_EQ(Refus<ExReport>([&] { LireModele(f.fileName()); }),
                  U("Ligne 4 : Mot-clé inconnu hors section : \"x\" (modele, bloc, script attendus) (essai.modele)"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Drops the last two bytes, the x and its line end, which leaves a valid template.
        f.write(octets.left(octets.size() - 2));
        f.close();
        EXPECT_EQ(LireModele(f.fileName())->Numero, 3);
    }
}

// A template that never ends (a link to /dev/zero), a pipe, a folder or a
// file past the bound is refused before or while it is read, in French,
// in a child whose address space is capped: nothing is held whole.
TEST(Modele, UnFichierSansFinOuTropGrosEstRefuseEnFrancais)
{
    QTemporaryDir dossier;
    const QString d = dossier.path();
    QString zero, tube;
    // Without these two files the first cases would test something else, so the test stops here if
    // they cannot be made.
    ASSERT_TRUE(zov::test::PoserFichiersSansFin(d, zero, tube));
    QDir().mkpath(d + QStringLiteral("/dossier.modele"));
    {
        QFile f(d + QStringLiteral("/gros.modele"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte more than the bound, the smallest size that must be refused; the file is
        // extended without writing any content.
        ASSERT_TRUE(f.resize(PlafondModele + 1));
    }
    struct Cas {
        QString Chemin;
        QString Message;
    };
    const Cas cas[] = {
        {zero, zero + U(" n'est pas un fichier ordinaire (périphérique, tube ou dossier) : il n'est pas lu.")},
        {tube, tube + U(" n'est pas un fichier ordinaire (périphérique, tube ou dossier) : il n'est pas lu.")},
        {d + QStringLiteral("/dossier.modele"),
         d + U("/dossier.modele n'est pas un fichier ordinaire (périphérique, tube ou dossier) : il n'est pas lu.")},
        {d + QStringLiteral("/gros.modele"), U("Le fichier ") + d + U("/gros.modele dépasse 16 Mo : il n'est pas lu.")},
    };
    for (const Cas& c : cas) {
        // The refusal is caught inside the child and comes back as plain text, so the comparison
        // with the French message is made in the parent.
        const zov::test::TxIssueEnfant e = zov::test::DansUnEnfantBorne(
            [&] { return Refus<ExReport>([&] { LireModele(c.Chemin); }).toStdString(); }, 256, 30);
        // Checked apart from the text, so that a child that did not finish is reported as such.
        EXPECT_TRUE(e.Fini) << c.Chemin.toStdString() << " : " << e.Texte;
        EXPECT_EQ(e.Texte, c.Message.toStdString());
        EXPECT_EQ(e.Texte.find("Unknown error"), std::string::npos) << e.Texte;
    }
}

} // namespace
