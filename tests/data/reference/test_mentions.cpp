/*
 * Follows the notices of the MENTIONS table from a fresh object through saving, reloading,
 * conflicts between two stations and deletion, up to the selection made for a document. Tests save
 * through TxMentions and often read the row back in SQL, so that values normalised on writing are
 * seen as stored. The table also ships rows that carry a CODE; some of these take their text from
 * the company's details instead of their TEXTE column. Saving relies on a row version, so a copy
 * has to be reloaded once its row has changed.
 */
#include "data/reference/Mentions.h"
#include "data/reference/Societe.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

class Mentions : public TestBase {
protected:
    // Goes through Enregistrer like a real save, so blank values are normalised on the way. The
    // object is local: a test that wants to change the notice must read it again by the returned
    // id.
    int32_t Ajouter(const char* objet, const char* groupe = "AUTRE", int ordre = 0, const char* quand = "TOUJOURS",
                    const char* texte = "Texte", bool inclure = true)
    {
        TxMention m = TxMentions::Nouvelle();
        m.Objet = QString::fromUtf8(objet);
        m.Groupe = QString::fromLatin1(groupe);
        m.Ordre = ordre;
        m.Quand = QString::fromLatin1(quand);
        m.Texte = QString::fromUtf8(texte);
        m.Inclure = inclure;
        return TxMentions::Enregistrer(m);
    }
    int Nombre() { return Compte(QStringLiteral("SELECT COUNT(*) FROM MENTIONS")); }
    // Finds a shipped notice by its CODE, since its id is not known in advance.
    int32_t IdSysteme(const char* code)
    {
        return Compte(QStringLiteral("SELECT ID_MENTION FROM MENTIONS WHERE CODE = ?"), {QString::fromLatin1(code)});
    }
};

TEST_P(Mentions, NouvelleEtRefusAvantToutEcrit)
{
    TxMention m = TxMentions::Nouvelle();
    EXPECT_EQ(m.Id, 0);
    EXPECT_FALSE(m.Existant());
    EXPECT_EQ(m.Groupe, QStringLiteral("AUTRE"));
    EXPECT_TRUE(m.Inclure);
    EXPECT_EQ(m.Quand, QStringLiteral("TOUJOURS"));

    // The table is not empty at the start, so refusals are checked against this count and not
    // against 0.
    const int avant = Nombre();
    struct Cas {
        const char* Objet;
        const char* Groupe;
        const char* Note;
        QString Message;
    };
    // Each case has one fault. An object made of spaces counts as missing. The group is compared
    // exactly, so lower case or a leading space is refused, and the message repeats the value as
    // given, hence the two spaces before AUTRE.
    const Cas cas[] = {
        {"  ", "AUTRE", "", QStringLiteral("Une mention a besoin d'un objet.")},
        {"Objet", "autre", "", QStringLiteral("Groupe de mention inconnu : autre")},
        {"Objet", " AUTRE", "", QStringLiteral("Groupe de mention inconnu :  AUTRE")},
        {"Objet", "OBLIGATOIRE", "ABCD", QStringLiteral("Le code de note tient en trois lettres (REG, PMT, AAB...).")},
    };
    for (const Cas& c : cas) {
        TxMention x = TxMentions::Nouvelle();
        x.Objet = QString::fromLatin1(c.Objet);
        x.Groupe = QString::fromLatin1(c.Groupe);
        x.CodeNote = QString::fromLatin1(c.Note);
        EXPECT_EQ(Refus([&] { TxMentions::Enregistrer(x); }), c.Message) << c.Groupe;
        // A refused notice keeps id 0 and so still counts as new.
        EXPECT_EQ(x.Id, 0);
    }
    EXPECT_EQ(Nombre(), avant);
}

TEST_P(Mentions, ValeursEcritesEtRelues)
{
    TxMention m = TxMentions::Nouvelle();
    m.Objet = QStringLiteral("  Clause de réserve  ");
    m.CodeNote = QStringLiteral(" reg ");
    m.Texte = QStringLiteral("   ");
    m.Quand = QStringLiteral(" ");
    m.Groupe = QStringLiteral("PARTICULIERE");
    m.Ordre = 4;
    const int32_t id = TxMentions::Enregistrer(m);
    EXPECT_EQ(m.Id, id);
    // In SQL, joining a NULL makes the whole result NULL, so the two columns expected to be NULL
    // pass through IIF. The row shows the clean-up: object trimmed, " reg " turned into REG, blank
    // QUAND replaced by TOUJOURS, blank text stored as NULL.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT OBJET || '|' || CODE_NOTE || '|' || QUAND || '|' || "
                                    "IIF(TEXTE IS NULL, 'NUL', 'TXT') || '|' || IIF(CODE IS NULL, 'NUL', CODE) "
                                    "FROM MENTIONS WHERE ID_MENTION = ?"),
                     {id}),
              QStringLiteral("Clause de réserve|REG|TOUJOURS|NUL|NUL"));
    const TxMention lu = TxMentions::Lire(id);
    EXPECT_EQ(lu.Texte, QString());
    EXPECT_EQ(lu.CodeNote, QStringLiteral("REG"));
    EXPECT_FALSE(lu.Systeme);
    EXPECT_EQ(Refus([&] { TxMentions::Lire(id + 1000); }), QStringLiteral("Cette mention n'existe plus."));

    // A long text fits; an object longer than its column is refused and nothing changes.
    TxMention longue = lu;
    longue.Texte = QString(5000, u't');
    TxMentions::Enregistrer(longue);
    EXPECT_EQ(TxMentions::Lire(id).Texte.size(), 5000);
    // Read again because the save above changed the row. With an outdated copy the next save would
    // fail on its version, and the test would no longer prove anything about the length.
    TxMention relue = TxMentions::Lire(id);
    relue.Objet = QString(121, u'o');
    EXPECT_ANY_THROW(TxMentions::Enregistrer(relue));
    EXPECT_EQ(TxMentions::Lire(id).Objet, QStringLiteral("Clause de réserve"));
}

TEST_P(Mentions, ModifieeParUnAutrePosteEntreTemps)
{
    const int32_t id = Ajouter("Objet");
    // This copy holds the version from before the other station's update, which is what makes its
    // save refusable.
    TxMention ici = TxMentions::Lire(id);
    auto autre = AutrePoste();
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE MENTIONS SET OBJET = 'Ailleurs' WHERE ID_MENTION = ?"), {id});
    });
    ici.Objet = QStringLiteral("Ici");
    EXPECT_EQ(Refus([&] { TxMentions::Enregistrer(ici); }),
              QStringLiteral("Cette mention a été modifiée par un autre poste depuis son ouverture. Rechargez-la avant d'enregistrer."));
    // The refused save must leave the other station's value in place.
    EXPECT_EQ(TxMentions::Lire(id).Objet, QStringLiteral("Ailleurs"));

    TxMention rechargee = TxMentions::Lire(id);
    rechargee.Objet = QStringLiteral("Ici");
    TxMentions::Enregistrer(rechargee);
    EXPECT_EQ(TxMentions::Lire(id).Objet, QStringLiteral("Ici"));
    // The same copy saved again carries a version the row no longer has.
    EXPECT_ANY_THROW(TxMentions::Enregistrer(rechargee));
}

TEST_P(Mentions, SuppressionDesMentionsDuLogiciel)
{
    const int32_t systeme = IdSysteme("PENALITES");
    ASSERT_GT(systeme, 0);
    EXPECT_EQ(Refus([&] { TxMentions::Supprimer(systeme); }),
              QStringLiteral("Cette mention est posée par le logiciel : elle ne se supprime pas."));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MENTIONS WHERE ID_MENTION = ?"), {systeme}), 1);

    const int32_t id = Ajouter("A supprimer");
    TxMentions::Supprimer(id);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MENTIONS WHERE ID_MENTION = ?"), {id}), 0);
    // Deleting a notice that is already gone is not an error.
    EXPECT_NO_THROW(TxMentions::Supprimer(id));
}

TEST_P(Mentions, OrdreDesGroupes)
{
    // Plain SQL, because Supprimer refuses the shipped notices; the expected order needs an empty
    // table.
    Ecrire(QStringLiteral("DELETE FROM MENTIONS"));
    Ajouter("autre", "AUTRE", 0);
    Ajouter("exo", "EXONERATION", 5);
    Ajouter("oblig 2", "OBLIGATOIRE", 2);
    Ajouter("part", "PARTICULIERE", 9);
    Ajouter("oblig 1", "OBLIGATOIRE", 1);
    Ajouter("oblig 1 bis", "OBLIGATOIRE", 1);
    QStringList objets;
    for (const TxMention& m : TxMentions::Lister())
        objets << m.Objet;
    // The group ranks before ORDRE: "part" with 9 precedes "exo" with 5 and "autre" with 0. ORDRE
    // then sorts within a group, and the two notices at 1 come out in the order they were added.
    EXPECT_EQ(objets.join(u','), QStringLiteral("oblig 1,oblig 1 bis,oblig 2,part,exo,autre"));
}

TEST_P(Mentions, PourUnDocument)
{
    TxRenseignements societe;
    societe.FormeJuridique = QStringLiteral("SARL");
    societe.Capital = Monnaie(8000);
    societe.Siret = QStringLiteral("123456789");

    // A stale stored text, which the calculated one must replace in the result.
    Ecrire(QStringLiteral("UPDATE MENTIONS SET TEXTE = 'ancien texte' WHERE CODE = 'FORME_CAPITAL'"));
    // These shipped notices are switched off so that they do not join the expected strings.
    Ecrire(QStringLiteral("UPDATE MENTIONS SET INCLURE = FALSE WHERE CODE IN ('ESCOMPTE', 'PENALITES', 'INDEMNITE')"));
    // The rows that follow each try one reason to keep or drop a notice: blank text, Inclure
    // false, an empty QUAND, an unknown QUAND and a condition tied to a situation.
    Ajouter("sans texte", "AUTRE", 1, "TOUJOURS", "  ");
    Ajouter("exclue", "AUTRE", 2, "TOUJOURS", "x", false);
    Ajouter("quand vide", "AUTRE", 3, "", "v");
    // Written in SQL because Enregistrer would have stored TOUJOURS. An empty QUAND in the row
    // still has to count as such.
    Ecrire(QStringLiteral("UPDATE MENTIONS SET QUAND = '' WHERE OBJET = 'quand vide'"));
    Ajouter("inconnue", "AUTRE", 4, "PARFOIS", "i");
    Ajouter("garantie", "AUTRE", 5, "RETENUE_GARANTIE", "g");

    auto objets = [&](TxSituationsMention s) {
        QStringList l;
        for (const TxMention& m : TxMentions::PourDocument(s, societe))
            l << (m.Code.isEmpty() ? m.Objet : m.Code) + u'=' + m.Texte;
        return l.join(u';');
    };
    EXPECT_EQ(objets(0), QStringLiteral("FORME_CAPITAL=SARL au capital de 8\u00A0000,00 €;REGISTRE=RCS 123 456 789;quand vide=v"));
    // Situations are flags joined with |. Compared with 0, they add the two notices that depend on
    // them and leave the order by group unchanged. "inconnue" matches neither call.
    EXPECT_EQ(objets(smAutoliquidation | smRetenueGarantie),
              QStringLiteral("FORME_CAPITAL=SARL au capital de 8\u00A0000,00 €;REGISTRE=RCS 123 456 789;"
                             "AUTOLIQUIDATION=Autoliquidation : la TVA est due par le preneur.;quand vide=v;garantie=g"));

    TxMention formeCapital = TxMentions::Lire(IdSysteme("FORME_CAPITAL"));
    EXPECT_TRUE(formeCapital.EstCalculee());
    EXPECT_EQ(TxMentions::TexteMention(formeCapital, societe), QStringLiteral("SARL au capital de 8\u00A0000,00 €"));
    // The code alone picks the calculation, in any case: "registre" gives the register text on the
    // same object. With a code that is not calculated, the stored text comes back.
    formeCapital.Code = QStringLiteral("registre");
    EXPECT_EQ(TxMentions::TexteMention(formeCapital, societe), QStringLiteral("RCS 123 456 789"));
    formeCapital.Code = QStringLiteral("AUTRE");
    EXPECT_FALSE(formeCapital.EstCalculee());
    EXPECT_EQ(TxMentions::TexteMention(formeCapital, societe), QStringLiteral("ancien texte"));
}

TEST_P(Mentions, SynchronisationDesMentionsCalculees)
{
    TxRenseignements societe;
    // Without a capital the sentence is reduced to the legal form, here "EI".
    societe.FormeJuridique = QStringLiteral("EI");
    TxMentions::SynchroniserCalculees(societe);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT TEXTE FROM MENTIONS WHERE CODE = 'FORME_CAPITAL'")), QStringLiteral("EI"));
    // The row version moves with a write, so an unchanged number proves that the second call wrote
    // nothing.
    const int version = Compte(QStringLiteral("SELECT VERSION_LIGNE FROM MENTIONS WHERE CODE = 'FORME_CAPITAL'"));
    // Nothing differs: nothing is written.
    TxMentions::SynchroniserCalculees(societe);
    EXPECT_EQ(Compte(QStringLiteral("SELECT VERSION_LIGNE FROM MENTIONS WHERE CODE = 'FORME_CAPITAL'")), version);
}

// Without this the TEST_P bodies above would have no parameters to run with.
ZOV_INSTANCIER_MODES(Mentions);

} // namespace
