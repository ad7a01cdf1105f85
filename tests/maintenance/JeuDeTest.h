#pragma once
// A sample dossier for plays: a fresh copy of the model flagged as a
// sample, with the software's rows, its two accounts and the administrator
// signed in; sets are written to a folder of the test's own.
#include "core/Connexion.h"
#include "core/Exemple.h"
#include "core/Session.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "maintenance/CreationExemple.h"
#include "maintenance/JeuExemple.h"
#include "tests/support/BaseDeTest.h"

#include <QFile>
#include <QTemporaryDir>

namespace zov::test {

class JeuDeTest : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // What the program installs at start: documents with vehicles and
        // instalments are refused without them.
        TxPiecesVente::InstallerAppuisTotaux();
        InstallerFiltreParcVO();
        InstallerAppuisPaiements();
        InstallerCrochetsVO();
        TxJeuExemple::DefinirDossierJeux(FJeux.path());
        TxCreationExemple::AssurerSociete(QStringLiteral("ESSAI"), QStringLiteral("Essai"));
        TxExemple::Marquer(true);
        TxCreationExemple::VerifierLignesDuLogiciel();
        TxCreationExemple::CreerComptes(QStringLiteral("mot-de-passe-admin"), QStringLiteral("mot-de-passe-employe"), {});
        TxCreationExemple::OuvrirSessionAdministrateur();
    }
    void TearDown() override
    {
        Session().Fermer();
        TxJeuExemple::DefinirDossierJeux(QString());
        TxJeuExemple::DefinirAujourdhui(DateHeure());
        TxPiecesVente::DefinirMaintenant(DateHeure());
        RetirerCrochetsVO();
        RetirerAppuisPaiements();
        TestBaseEmbarquee::TearDown();
    }

    // Today for the play and the documents.
    static void Aujourdhui(int a, int m, int j)
    {
        TxJeuExemple::DefinirAujourdhui(DateHeure::Depuis(QDate(a, m, j)));
        TxPiecesVente::DefinirMaintenant(DateHeure::Depuis(a, m, j, 10, 0));
    }

    QString EcrireJeu(const QString& nom, const QByteArray& json)
    {
        const QString chemin = FJeux.path() + u'/' + nom + QStringLiteral(".json");
        QFile f(chemin);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(json);
        return chemin;
    }

    // Plays the set; the log lines.
    QStringList Jouer(const QByteArray& json, const QString& code = QStringLiteral("ESSAI"), const QString& nom = QStringLiteral("Essai"))
    {
        QStringList lignes;
        TxJeuExemple::JouerJeu(EcrireJeu(QStringLiteral("essai"), json), code, nom, [&](const QString& l) { lignes << l; },
                               FBase->Dossier());
        return lignes;
    }

    // The message of the refusal of a play; the lines logged before it in lignes.
    QString Refus(const QByteArray& json, QStringList* lignes = nullptr)
    {
        QStringList l;
        try {
            TxJeuExemple::JouerJeu(EcrireJeu(QStringLiteral("essai"), json), QStringLiteral("ESSAI"), QStringLiteral("Essai"),
                                   [&](const QString& x) { l << x; }, FBase->Dossier());
        } catch (const Exception& e) {
            if (lignes)
                *lignes = l;
            return e.Message();
        }
        return QString();
    }

    static int Compter(const QString& sql, const QVariantList& p = {}) { return Connexion().ScalaireEntier(sql, p, -1); }
    static QString Lire(const QString& sql, const QVariantList& p = {})
    {
        TxRequete q(Connexion(), sql);
        q.LierPositions(p);
        return q.Ouvrir() ? q.Champ(0).Texte() : QString();
    }

    QTemporaryDir FJeux;
};

} // namespace zov::test
