// Builds the model database from which every dossier is created: a new
// database file, then every script of db/mise-a-niveau.txt in order, each
// command in its own transaction marked as an upgrade, then a check that
// every guarded step now reads as applied.
//
// With --tests, copies a built model for the test suites instead, with its
// forced writes off: the tests' copies never need to survive a power cut,
// and a synchronous write per page is most of a database case's time.
//
// With --gardes, writes beside the steps the record of the guards' definitions
// as a built model holds them (maintenance/GardesReglements.h).
#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "core/Versions.h"
#include "maintenance/Entretien.h"
#include "maintenance/GardesReglements.h"
#include "maintenance/MiseANiveau.h"
#include "platform/fb/Firebird.h"
#include "platform/rtl/FichiersPartages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

using namespace zov;

namespace {

void Erreur(const QString& m) { std::fprintf(stderr, "%s\n", m.toUtf8().constData()); }

} // namespace


int CopierPourLesTests(const QString& modele, const QString& sortie)
{
    const QString provisoire = sortie + QStringLiteral(".%1.tmp").arg(getpid());
    QDir().mkpath(QFileInfo(sortie).absolutePath());
    QFile::remove(provisoire);
    int code = 0;
    try {
        if (!QFile::copy(modele, provisoire))
            throw fb::EPilote(QStringLiteral("Copie impossible de %1 vers %2").arg(modele, provisoire));
        QFile::setPermissions(provisoire, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
        TxEntretien::PoserEcrituresForcees(provisoire, false);
        QFile::remove(sortie);
        if (!QFile::rename(provisoire, sortie))
            throw fb::EPilote(QStringLiteral("Impossible d'écrire %1").arg(sortie));
    } catch (const Exception& x) {
        Erreur(x.Message());
        QFile::remove(provisoire);
        code = 1;
    }
    fb::Arreter();
    return code;
}

int EnregistrerGardes(const QString& dossier, const QString& modele)
{
    int code = 0;
    try {
        QStringList scripts;
        for (const TxEtapeMiseANiveau& e : LireListeEtapes(LireFichierUtf8(dossier + QStringLiteral("/mise-a-niveau.txt"))))
            scripts << e.Fichier();
        // Read on a copy: opening a dossier writes its session.
        QTemporaryDir provisoire;
        const QString copie = provisoire.filePath(QStringLiteral("Modele.FDB"));
        if (!provisoire.isValid() || !QFile::copy(modele, copie))
            throw fb::EPilote(QStringLiteral("Copie impossible de %1").arg(modele));
        QFile::setPermissions(copie, QFile::ReadOwner | QFile::WriteOwner);
        TxParamsConnexion p;
        p.Chemin = copie;
        Connexion().Ouvrir(p);
        QVector<TxDefinitionGarde> definitions = DefinitionsDuDossier();
        Connexion().Fermer();
        AttribuerEtapes(definitions, dossier, scripts);
        QString raison;
        if (!EcrireFichierPartage(dossier + QStringLiteral("/gardes-reglements.txt"), EcrireDefinitionsGardes(definitions).toUtf8(),
                                  raison))
            throw fb::EPilote(raison);
    } catch (const Exception& x) {
        Erreur(x.Message());
        code = 1;
    }
    fb::Arreter();
    return code;
}

int main(int argc, char** argv)
{
    zov::TxLangue::PreparerLocaleSysteme();
    QCoreApplication app(argc, argv);
    zov::TxLangue::ChargerCatalogueQt();
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--tests"))
        return CopierPourLesTests(QFileInfo(args[2]).absoluteFilePath(), QFileInfo(args[3]).absoluteFilePath());
    if (args.size() == 4 && args[1] == QLatin1String("--gardes"))
        return EnregistrerGardes(QDir(args[2]).absolutePath(), QFileInfo(args[3]).absoluteFilePath());
    if (args.size() != 3) {
        Erreur(QStringLiteral("Usage : zov-construire-modele <dossier db> <fichier Modele.FDB>\n"
                              "        zov-construire-modele --tests <Modele.FDB construit> <copie des tests>\n"
                              "        zov-construire-modele --gardes <dossier db> <Modele.FDB construit>"));
        return 2;
    }
    const QString dossier = QDir(args[1]).absolutePath();
    const QString sortie = QFileInfo(args[2]).absoluteFilePath();
    // Built beside the target then renamed, so a reader never sees half a model.
    const QString provisoire = sortie + QStringLiteral(".%1.tmp").arg(getpid());
    QDir().mkpath(QFileInfo(sortie).absolutePath());
    QFile::remove(provisoire);
    int code = 0;
    try {
        const QVector<TxEtapeMiseANiveau> etapes = LireListeEtapes(LireFichierUtf8(dossier + QStringLiteral("/mise-a-niveau.txt")));
        fb::ParametresAttachement p;
        p.Base = provisoire;
        p.Embarque = true;
        // Built without a synchronous write per page; the finished model gets
        // its forced writes back before it is renamed into place.
        p.EcrituresForcees = 0;
        auto att = fb::Attachement::Creer(p);
        for (const TxEtapeMiseANiveau& e : etapes) {
            const QString texte = LireScript(dossier, e.Fichier());
            int ligne = 0;
            try {
                ExecuterCommandesScript(*att, texte, &ligne);
            } catch (const Exception& x) {
                throw fb::EPilote(QStringLiteral("Le script %1 a échoué (ligne %2) : %3")
                                      .arg(e.Fichier(), QString::number(ligne), x.Message()),
                                  std::current_exception());
            }
        }
        // Every guarded step must now read as applied, or its guard is wrong.
        fb::Transaction t(*att);
        for (const TxEtapeMiseANiveau& e : etapes) {
            if (e.Rejouable())
                continue;
            fb::Instruction i(t, e.Garde);
            i.Executer();
            const qint64 v = i.Suivante() && !i[0].EstNull() ? i[0].Entier64() : -1;
            i.Fermer();
            if (!GardeSatisfaite(v, e.Attendu))
                throw fb::EPilote(QStringLiteral("La garde de %1 ne reconnaît pas l'étape appliquée (%2 au lieu de %3).")
                                      .arg(e.Fichier(), QString::number(v), e.Attendu));
        }
        // A dossier made from the model starts at the level of the scripts.
        att->PoserContexte(t, QStringLiteral("USER_TRANSACTION"), QStringLiteral("ZOV_AUDIT_LOT"),
                           QStringLiteral("MISE_A_NIVEAU"));
        fb::Instruction niv(t, QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, ?) MATCHING (CLE)"));
        niv.LierPositions({QStringLiteral("SCHEMA.NIVEAU"), QString::number(NiveauDesEtapes(etapes))});
        niv.Executer();
        niv.LierPositions({QStringLiteral("SCHEMA.VERSION"), QString::fromLatin1(VersionProgramme)});
        niv.Executer();
        t.Valider();
        att->Detacher();
        att.reset();
        TxEntretien::PoserEcrituresForcees(provisoire, true);
        QFile::remove(sortie);
        if (!QFile::rename(provisoire, sortie))
            throw fb::EPilote(QStringLiteral("Impossible d'écrire %1").arg(sortie));
    } catch (const Exception& x) {
        Erreur(x.Message());
        QFile::remove(provisoire);
        code = 1;
    }
    fb::Arreter();
    return code;
}
