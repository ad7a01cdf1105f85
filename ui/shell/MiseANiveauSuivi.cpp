/*
 * Offers the upgrade of the open dossier's base and runs it behind a progress display.
 * ProposerMiseANiveau decides whether there is something to ask, and after a yes hands over to
 * xMettreANiveauSuivi, which frees what the main connection holds and does the work on a second
 * connection of its own. The journal and error text come back to the first, which shows them.
 */
#include "ui/shell/MiseANiveauSuivi.h"
#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "maintenance/MiseANiveau.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"

#include <memory>

namespace zov {

bool xMettreANiveauSuivi(QString& journal, QString& erreur)
{
    TxConnexion& principale = Connexion();
    if (principale.EstOuverte() && principale.EnTransaction() && !principale.DansUneTransaction())
        principale.Transaction().Valider();
    // Statements the program keeps prepared would hold the tables the
    // upgrade alters.
    if (principale.EstOuverte())
        principale.Attachement().LibererInstructionsGardees();
    // Parameters, user and workstation are copied before the task starts, so its body reads
    // neither the main connection nor the session.
    auto params = std::make_shared<TxParamsConnexion>(principale.Params());
    const int32_t utilisateur = Session().Utilisateur().Id;
    const QString poste = Session().Poste();
    const bool ok = ExecuterAvecSuivi(
        Traduire(QStringLiteral("Mise à niveau du dossier")),
        Traduire(QStringLiteral("Zov Rorade sauvegarde le dossier, puis met sa base au niveau de cette version. Sur un gros "
                                "dossier, cela peut prendre plusieurs minutes : laissez le logiciel ouvert.")),
        [params, utilisateur, poste](const TxDireAvancement& ligne, const TxDireAvancement& etape) {
            TxConnexion propre;
            // Declared after propre, so it is destroyed first and the connection still exists when
            // its cache entries are dropped and it is closed. This also happens when Ouvrir or the
            // upgrade throws; an exception leaving the destructor would end the program, hence the
            // catch.
            struct Fin {
                TxConnexion& C;
                ~Fin()
                {
                    TxCacheConnexionBase::OublierConnexion(&C);
                    try {
                        C.Fermer();
                    } catch (...) {
                    }
                }
            } fin{propre};
            propre.Ouvrir(*params);
            // The audit rows of the upgrade name the signed-in user.
            if (utilisateur > 0)
                PoserContexteSession(utilisateur, poste, &propre);
            TxMiseANiveau::MettreANiveau(true, ligne, etape, &propre, params.get());
        },
        [](const std::exception& e) { return TexteException(e); }, journal, erreur);
    // What the program's connection had read of the schema is gone with it.
    TxCacheConnexionBase::OublierConnexion(&principale);
    return ok;
}

// One flag for the whole run, returned by reference so that callers read and set the same value.
bool& MiseANiveauProposee()
{
    static bool proposee = false;
    return proposee;
}

// True means the upgrade was done. When nothing is proposed or the user declines, the result is
// false with erreur empty.
bool ProposerMiseANiveau(bool administrateur, const QString& objetManquant, QString& erreur)
{
    erreur.clear();
    if (!administrateur || TxConnexion::EstArchiveOuverte() || !TxMiseANiveau::ScriptsPresents())
        return false;
    QVector<TxEtapeMiseANiveau> manquantes;
    int32_t dossier = 0, scripts = 0;
    try {
        manquantes = TxMiseANiveau::EtapesManquantes();
        dossier = TxMiseANiveau::NiveauDossier();
        scripts = TxMiseANiveau::NiveauScripts();
    } catch (const std::exception&) {
        // Unreadable guards: the question names the missing object alone.
    }
    // Every step there but a level left lower by an earlier numbering: the
    // upgrade writes this version's level, so that older workstations see it.
    const bool niveauSeul = manquantes.isEmpty() && Rogner(objetManquant).isEmpty();
    // With no step or object missing, levels 41 against 42 still lead to the question, while 42
    // against 42 stop here. Levels left at 0 by a failed read stop here as well.
    if (niveauSeul && dossier >= scripts)
        return false;
    if (!Confirmer(TxPhrase::DuProgramme(niveauSeul ? TxMiseANiveau::QuestionNiveau(dossier, scripts)
                              : TxMiseANiveau::QuestionMiseANiveau(manquantes, Rogner(objetManquant))), {}, TxGenreBouton::gbPrimaire))
        return false;
    QString journal;
    if (xMettreANiveauSuivi(journal, erreur)) {
        AfficherDetails(Traduire(QStringLiteral("Mise à niveau du dossier")),
                        {TxPhrase::DuProgramme(TxMiseANiveau::ResumeJournal(journal)), {}, Rogner(journal)});
        return true;
    }
    // The journal lines gathered before the failure go above the error, showing how far the
    // upgrade got.
    const QString lignes = Rogner(journal);
    AfficherErreur(TxPhrase::DuProgramme(lignes.isEmpty() ? erreur : lignes + QStringLiteral("\r\n") + erreur));
    return false;
}

} // namespace zov
