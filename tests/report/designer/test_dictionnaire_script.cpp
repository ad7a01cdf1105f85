// The dictionary of a script being written and the signature of its lists.
#include "report/designer/DictionnaireScript.h"

#include "report/sources/SourceMemoire.h"
#include "tests/report/designer/Essai.h"

using namespace zov::report;

namespace {

// Gives each root as label:number of leaves, such as "Clients:2". Two dictionaries thus compare by
// their roots, order and sizes, not by the names of their leaves.
QString RacinesDuDictionnaire(const TxDictionnaire& d)
{
    QStringList r;
    for (const TxRacine& x : d.Racines)
        r << x.Libelle + u':' + QString::number(x.Feuilles.size());
    return r.join(u'|');
}

TEST(DictionnaireDeScript, ScriptFautifPuisListesSeules)
{
    TxSourceMemoire s;
    s.CreerTable(U("CLIENTS"), {U("CODE"), U("NOM")});
    s.DeclarerNomEnClair(U("CLIENTS"), QString(), U("Clients"));
    // a syntax error: the plain declarations still give their lists
    const TxDictionnaire d = DictionnaireDeScript(U("C = Liste \"CLIENTS\"\r\nSi a Alors\r\n"), &s, {});
    ASSERT_GE(d.Racines.size(), 1);
    EXPECT_EQ(d.Racines[0].Variable, U("C"));
    // Two leaves show that the source is still asked for the columns when the script is faulty.
    EXPECT_EQ(d.Racines[0].Feuilles.size(), 2);
    // right: the same as the builder
    TxModele m;
    m.Script = U("C = Liste \"CLIENTS\"");
    EXPECT_EQ(RacinesDuDictionnaire(DictionnaireDeScript(m.Script, &s, {})), RacinesDuDictionnaire(ConstruireDictionnaire(&m, &s, {})));
    // nothing readable: the empty script's dictionary
    EXPECT_EQ(RacinesDuDictionnaire(DictionnaireDeScript(U("FinSi"), nullptr, {})), RacinesDuDictionnaire(DictionnaireDeScript({}, nullptr, {})));
}

TEST(DictionnaireDeScript, ScriptDesListes)
{
    // B names no table and R composes its request, so both are left out, as is the unclosed Si
    // that would make the script faulty. What remains is rewritten with CR LF whatever the line
    // ends of the input.
    const QString script = U("A = Liste \"CLIENTS\"\nB = Liste courante\nR = Liste \"select * from \" & T\n"
                             "[Mes lignes] = Liste \"LIGNES\"\nSi a Alors");
    EXPECT_EQ(xScriptDesListes(script), U("A = Liste \"CLIENTS\"\r\n[Mes lignes] = Liste \"LIGNES\"\r\n"))
        << xScriptDesListes(script).toStdString();
}

TEST(DictionnaireDeScript, SignatureDesListes)
{
    // Only the lists count: x = 1 here and x = 2 below give one signature.
    const QString a = xSignatureListes(U("A = Liste \"CLIENTS\"\nx = 1"));
    EXPECT_FALSE(a.isEmpty());
    // case and accents of a name or a table: the same signature
    EXPECT_EQ(xSignatureListes(U("a = Liste \"clients\"\nx = 2")), a);
    EXPECT_NE(xSignatureListes(U("A = Liste \"FACTURES\"")), a);
    QString sig;
    // Starts at true so that the false expected below can only come from the call.
    bool complet = true;
    xSignatureInitiale(U("FinSi"), sig, complet);
    EXPECT_FALSE(complet);
    // An unreadable script gets the single character U+0001 as signature, not an empty text.
    EXPECT_EQ(sig, QString(QChar(0x0001)));
    xSignatureInitiale(U("A = Liste \"CLIENTS\""), sig, complet);
    EXPECT_TRUE(complet);
    EXPECT_EQ(sig, a);

    struct Cas {
        bool MemeSignature, Complet, Erreur, Attendu;
    };
    // A changed signature rebuilds even when the script has an error. With the same signature,
    // only an incomplete dictionary whose script no longer has an error is rebuilt, as in the
    // fourth case.
    for (const Cas& c : {Cas{false, true, false, true}, Cas{true, true, false, false}, Cas{true, false, true, false},
                         Cas{true, false, false, true}, Cas{false, false, true, true}})
        EXPECT_EQ(xDoitRebatir(U("x"), c.MemeSignature ? U("x") : U("y"), c.Complet, c.Erreur), c.Attendu);
}

} // namespace
