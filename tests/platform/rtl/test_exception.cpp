// An exception made while a handler handles a failure keeps that failure as
// its cause, whatever the handler caught and whatever it raises; a handler
// that explains what it caught says so, and an event a modal box's loop
// delivers inside a handler is no part of it.
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zov;

namespace {

// The message of the failure an exception keeps, empty without one.
QString TexteDeLaCause(const Exception& e)
{
    const std::exception* c = CauseDe(e);
    return c ? MessageDe(*c) : QString();
}

} // namespace

TEST(Exception, FaiteDansUnGestionnaireElleGardeLEchecQuIlTient)
{
    EXPECT_FALSE(Exception(QStringLiteral("Hors de tout gestionnaire")).Cause());
    try {
        throw std::runtime_error("disk full");
    } catch (...) {
        // Whatever it caught, in whichever form it is made.
        EXPECT_EQ(TexteDeLaCause(Exception(QStringLiteral("Refus"))), QStringLiteral("disk full"));
        EXPECT_EQ(TexteDeLaCause(Exception(TxPhrase(QStringLiteral("Dupont tient le fichier"), true))), QStringLiteral("disk full"));
        // Made by a helper the handler calls, it is the same.
        const auto aide = [] { return Exception(QStringLiteral("Refus")); };
        EXPECT_EQ(TexteDeLaCause(aide()), QStringLiteral("disk full"));
        // The innermost failure being handled.
        try {
            throw Exception(QStringLiteral("Verrou"));
        } catch (const Exception& verrou) {
            EXPECT_EQ(TexteDeLaCause(verrou), QStringLiteral("disk full"));
            EXPECT_EQ(TexteDeLaCause(Exception(QStringLiteral("Refus"))), QStringLiteral("Verrou"));
        }
        // A cause given outright wins.
        std::exception_ptr gardee;
        try {
            throw Exception(QStringLiteral("Gardée"));
        } catch (...) {
            gardee = std::current_exception();
        }
        EXPECT_EQ(TexteDeLaCause(Exception(QStringLiteral("Refus"), gardee)), QStringLiteral("Gardée"));
        // Explained in its own words: only what it says.
        EXPECT_FALSE(EchecExplique(Exception(QStringLiteral("Le code est déjà pris"))).Cause());
        // The person's abandon is raised over nothing.
        EXPECT_FALSE(EAbandon().Cause());
        // Kept by a copy, as a throw makes one.
        const Exception refus(QStringLiteral("Refus"));
        const Exception copie = refus;
        EXPECT_EQ(TexteDeLaCause(copie), QStringLiteral("disk full"));
    }
    EXPECT_FALSE(Exception(QStringLiteral("Après le gestionnaire")).Cause());
}

TEST(Exception, UnEvenementDUneBoiteModaleNAPasLaCauseDuGestionnaire)
{
    try {
        throw Exception(QStringLiteral("Serveur perdu"));
    } catch (...) {
        // The box shown by the handler delivers an event of another window.
        {
            const TxFrontiereCauses evenement;
            EXPECT_FALSE(Exception(QStringLiteral("Champ obligatoire")).Cause());
            // Inside that event, a handler of its own keeps its own.
            try {
                throw Exception(QStringLiteral("Verrou"));
            } catch (...) {
                EXPECT_EQ(TexteDeLaCause(Exception(QStringLiteral("Refus"))), QStringLiteral("Verrou"));
            }
            EXPECT_FALSE(Exception(QStringLiteral("Champ obligatoire")).Cause());
        }
        // Back in the handler once the event is over.
        EXPECT_EQ(TexteDeLaCause(Exception(QStringLiteral("Refus"))), QStringLiteral("Serveur perdu"));
    }
}
