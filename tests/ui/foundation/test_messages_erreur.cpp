// What a person reads for each kind of failure a screen catches: French,
// never the engine's or a library's English, whose text goes to the log.
#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "platform/net/ClientHttp.h"
#include "platform/rtl/JournalErreurs.h"
#include "tests/support/BaseDeTest.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"

#include <QDialog>
#include <ibase.h>
#include <QFile>

#include <functional>
#include <vector>
#include <new>
#include <stdexcept>

using namespace zov;

namespace {

class MessagesErreur : public zov::test::TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        // The base class goes first, since it prepares the database; then the log is removed, so a
        // test reads only what it caused itself.
        TestBaseEmbarquee::SetUp();
        QFile::remove(CheminJournalErreurs());
    }
    static QString Journal()
    {
        // A missing file reads as an empty string, so "nothing logged" holds whether or not the
        // file was created.
        QFile f(CheminJournalErreurs());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Runs f and returns the text a person would read. The exception is caught by reference, so its
// real type still reaches TexteException. The fixed text at the end makes a case that throws
// nothing fail its comparison instead of passing.
QString Montre(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return TexteException(e);
    }
    return QStringLiteral("<aucune erreur>");
}

TEST_F(MessagesErreur, ChaqueGenreLeveDonneSonTexte)
{
    const QString generique = QStringLiteral("La base de données a refusé l'opération. Le détail technique est noté dans le "
                                             "journal des erreurs de ce poste.");
    const QString imprevue = QStringLiteral("Une erreur inattendue a arrêté l'opération. Le détail technique est noté dans "
                                            "le journal des erreurs de ce poste.");
    // The new row's id is returned so that the vehicle below can refer to it; that reference is
    // what makes deleting the client fail.
    const int client = Connexion().ScalaireEntier(
        QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('C1', 'CLIENT') RETURNING ID_TIERS"), {}, 0);
    Connexion().Executer(QStringLiteral("INSERT INTO VEHICULES (IMMATRICULATION, ID_CLIENT) VALUES ('AA-123-BB', ?)"), {client});
    // The order matters little but the data does: the refused deletion leaves C1 in place, and the
    // duplicate case needs it there. Engine and standard library failures must leave their raw
    // text in the log, while messages already written for the reader leave nothing.
    const struct {
        const char* Genre;
        std::function<void()> Lever;
        QString Attendu;
        const char* AuJournal; // nullptr: nothing logged
    } cas[] = {
        {"clé étrangère", [&] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS WHERE ID_TIERS = ?"), {client}); },
         QStringLiteral("Ce client a encore des véhicules : retirez-les ou rattachez-les ailleurs, puis recommencez la "
                        "suppression."),
         "FK_VEHICULES_CLIENT"},
        {"doublon", [] { Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('C1', 'CLIENT')")); },
         QStringLiteral("Cette valeur existe déjà. Le code doit être unique."), "duplicate value"},
        {"erreur du moteur inconnue", [] { Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_X_ABSENTE; END")); },
         generique, "E_X_ABSENTE"},
        {"message du programme", [] { throw EZov(QStringLiteral("Le code est obligatoire.")); },
         QStringLiteral("Le code est obligatoire."), nullptr},
        {"réseau", [] { throw net::ExReseau(QStringLiteral("Essai ne répond pas : il n'a pas répondu à temps.")); },
         QStringLiteral("Essai ne répond pas : il n'a pas répondu à temps."), nullptr},
        {"bibliothèque standard", [] { throw std::runtime_error("basic_string::_M_create"); }, imprevue, "_M_create"},
        {"mémoire", [] { throw std::bad_alloc(); },
         QStringLiteral("La mémoire de ce poste ne suffit pas pour cette opération : fermez des fenêtres ou d'autres "
                        "programmes, puis réessayez."),
         "bad_alloc"},
    };
    for (const auto& c : cas) {
        // Removed for each case, so a trace left by the one before cannot satisfy or spoil the
        // check.
        QFile::remove(CheminJournalErreurs());
        EXPECT_EQ(Montre(c.Lever).toStdString(), c.Attendu.toStdString()) << c.Genre;
        if (c.AuJournal)
            EXPECT_TRUE(Journal().contains(QLatin1String(c.AuJournal))) << c.Genre << " : " << Journal().toStdString();
        else
            EXPECT_TRUE(Journal().isEmpty()) << c.Genre << " : " << Journal().toStdString();
    }
}

// The box a screen shows: its title, and the French text only.
TEST_F(MessagesErreur, LaBoiteMontreLeTexteFrancais)
{
    QStringList vus;
    // This hook stands in for the modal display: it collects the title and the labels, then
    // answers OK, so the test never waits for a click.
    SurMontrerModal = [&](QDialog* d) {
        QStringList t{d->windowTitle()};
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            t << e->Texte();
        vus << t.join(u'|');
        return int(mrOk);
    };
    try {
        // The misspelt keyword makes the engine refuse the statement with an English message,
        // which must reach the log but not the box.
        Connexion().Executer(QStringLiteral("SELEC 1 FROM RDB$DATABASE"));
    } catch (const std::exception& e) {
        MontrerException(e, QStringLiteral("Clients"), EchecDe(QStringLiteral("La suppression"), TxObjet::Le(QStringLiteral("client C1"))));
    }
    // Cleared before the assertions: the lambda refers to the local vus, and a fatal assertion
    // would leave the test with the hook still set.
    SurMontrerModal = nullptr;
    ASSERT_EQ(vus.size(), 1);
    EXPECT_TRUE(vus[0].startsWith(QStringLiteral("Clients|"))) << vus[0].toStdString();
    EXPECT_TRUE(vus[0].contains(QStringLiteral("La suppression du client C1 n'a pas abouti : la base de données a refusé "
                                                "l'opération.")))
        << vus[0].toStdString();
    EXPECT_FALSE(vus[0].contains(QLatin1String("SQL"))) << vus[0].toStdString();
    EXPECT_TRUE(Journal().contains(QLatin1String("Dynamic SQL Error"))) << Journal().toStdString();
}

// The box of a refusal reads the same whatever was formatted before it: a
// name that opens the refusal keeps its capital, a word of the program is
// lowered after the colon; a failure raised over a lost server stays one (a
// warning that says so), a memory fault stays a fault.
TEST_F(MessagesErreur, LaBoiteLitLeRefusCommeIlAEteEcritEtGardeSaCause)
{
    // The genre starts at gdInfo, so a box without its badge cannot pass for the warning or the
    // error expected below.
    struct TxVue {
        QString Texte;
        TxGenreDialogue Genre = TxGenreDialogue::gdInfo;
    };
    std::vector<TxVue> vus;
    SurMontrerModal = [&](QDialog* d) {
        TxVue v;
        if (auto* p = d->findChild<TxPastilleDialogue*>())
            v.Genre = p->Genre();
        QStringList t;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            t << e->Texte();
        v.Texte = t.join(u'|');
        vus.push_back(v);
        return int(mrOk);
    };
    const QString echec = EchecDe(QStringLiteral("La suppression"), TxObjet::Le(QStringLiteral("client C1")));
    // Runs f, shows what it throws and returns the last box seen. The list is emptied first, so a
    // call that shows nothing returns a blank view and not the box of the call before.
    const auto montrer = [&](const std::function<void()>& f) {
        vus.clear();
        try {
            f();
        } catch (const std::exception& e) {
            MontrerException(e, QStringLiteral("Clients"), echec);
        }
        return vus.empty() ? TxVue{} : vus.back();
    };
    // The name comes in through %s, and this is what lets it keep its capital after the colon.
    const auto refus = [] { throw EZov(Format(QStringLiteral("%s a encore des factures ouvertes."), {QStringLiteral("Garage Martin")})); };
    const TxVue avant = montrer(refus);
    EXPECT_TRUE(avant.Texte.contains(QStringLiteral("n'a pas abouti : Garage Martin a encore des factures ouvertes.")))
        << avant.Texte.toStdString();
    // A thousand different sentences are formatted between two identical refusals. The second box
    // must still match the first, so the capital cannot depend on a limited memory of recent
    // texts.
    for (int i = 0; i < 1000; ++i)
        (void)Format(QStringLiteral("%s a encore des factures ouvertes."), {QStringLiteral("Client %1").arg(i)});
    EXPECT_EQ(montrer(refus).Texte, avant.Texte);
    // Here the sentence opens with the program's own word, so "La" becomes "la" after the colon
    // while DEMO, the argument, is untouched.
    const TxVue mot = montrer([] { throw EZov(Format(QStringLiteral("La base %s n'est pas à jour."), {QStringLiteral("DEMO")})); });
    EXPECT_TRUE(mot.Texte.contains(QStringLiteral("n'a pas abouti : la base DEMO n'est pas à jour."))) << mot.Texte.toStdString();

    // Wraps a failure as a caller would: it runs the cause, then throws an EZov that carries a new
    // sentence and the original exception. The cause is captured by value because the returned
    // function outlives this call.
    const auto relevee = [](std::function<void()> cause) {
        return [cause] {
            try {
                cause();
            } catch (const std::exception& e) {
                throw EZov(PhraseAvecCause(Format(QStringLiteral("La sauvegarde de %s a échoué"), {QStringLiteral("DEMO")}), e),
                           std::current_exception());
            }
        };
    };
    // The lost server is recognised by the network code in the status entry, not by the English
    // sentence. It must still be found under the EZov, which would otherwise read as a plain
    // refusal.
    const TxVue perdu = montrer(relevee([] {
        fb::ArgumentStatut a;
        a.Type = isc_arg_gds;
        a.Nombre = isc_network_error;
        throw fb::EBase(QStringLiteral("Error writing data to the connection."), {a}, QString());
    }));
    EXPECT_EQ(perdu.Genre, TxGenreDialogue::gdAlerte);
    EXPECT_TRUE(perdu.Texte.contains(QStringLiteral("la sauvegarde de DEMO a échoué : le serveur Firebird ne répond pas")))
        << perdu.Texte.toStdString();
    // Same wrapping, other outcome: a memory fault stays an error and is logged, although the
    // outer exception is a message of the program.
    const TxVue memoire = montrer(relevee([] { throw std::bad_alloc(); }));
    EXPECT_EQ(memoire.Genre, TxGenreDialogue::gdErreur);
    EXPECT_TRUE(memoire.Texte.contains(QStringLiteral("la mémoire de ce poste ne suffit pas"))) << memoire.Texte.toStdString();
    EXPECT_TRUE(Journal().contains(QLatin1String("bad_alloc"))) << Journal().toStdString();
    // The hook refers to local variables, so it must not outlive them.
    SurMontrerModal = nullptr;
}

} // namespace
