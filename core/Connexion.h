#pragma once
// The one road from the program to the database of a dossier: one
// attachment, its transaction (started implicitly by the first statement,
// ended by the outermost DansTransaction), queries and scalar reads.
#include "core/Types.h"
#include "platform/fb/Firebird.h"

#include <QVariantList>

#include <functional>
#include <memory>

namespace zov {

class TxConnexion;

// A query bound to a connection and to its current transaction. The caller
// sets parameters by position or by name, then opens it and walks its rows
// or executes it and reads the affected-row count.
class TxRequete {
public:
    TxRequete(TxConnexion& c, const QString& sql);
    ~TxRequete();

    const QString& Sql() const { return FSql; }
    TxRequete& Lier(int position, const QVariant& v);
    TxRequete& Lier(const QString& nom, const QVariant& v);
    TxRequete& LierPositions(const QVariantList& valeurs);
    bool AParametre(const QString& nom);

    // SELECT (or RETURNING): runs and moves to the first row; false when
    // there is none. Walk on with Suivant() while !Eof().
    bool Ouvrir();
    bool Eof() const { return FEof; }
    bool Suivant();
    void Fermer();
    // Any statement; the number of rows it affected.
    qint64 Executer();
    qint64 LignesAffectees() const;

    fb::Champ Champ(const QString& nom) const;
    fb::Champ Champ(int index) const;
    fb::Champ operator[](const QString& nom) const { return Champ(nom); }
    bool AChamp(const QString& nom) const;
    int NbChamps() const;
    QString NomChamp(int i) const;
    fb::Instruction& Instruction();

private:
    void Assurer();
    TxConnexion& FConnexion;
    QString FSql;
    std::unique_ptr<fb::Instruction> FInstr;
    fb::Transaction* FTransaction = nullptr;
    QVector<std::pair<int, QVariant>> FPositions;
    QVector<std::pair<QString, QVariant>> FNoms;
    bool FEof = true;
};

class TxConnexion {
public:
    TxConnexion();
    ~TxConnexion(); // disconnects without calling the close hook
    TxConnexion(const TxConnexion&) = delete;
    TxConnexion& operator=(const TxConnexion&) = delete;

    static TxConnexion& Instance();
    static void Liberer();
    // The parameterless procedure the singleton's Fermer calls first.
    static void DefinirCrochetFermeture(std::function<void()> crochet);

    void Ouvrir(const TxParamsConnexion& params);
    void Fermer();
    bool EstOuverte() const;
    qint64 IdConnexion();

    std::unique_ptr<TxRequete> Requete(const QString& sql = {});
    int ScalaireEntier(const QString& sql, const QVariantList& params, int defaut);
    QString ScalaireChaine(const QString& sql, const QVariantList& params, const QString& defaut);
    Monnaie ScalaireDevise(const QString& sql, const QVariantList& params, Monnaie defaut);
    int Executer(const QString& sql, const QVariantList& params = {});

    void DansTransaction(const std::function<void()>& action);
    bool EnTransaction() const;
    bool DansUneTransaction() const { return FNiveauTx > 0; }
    int NiveauTransaction() const { return FNiveauTx; }

    int Generation() const { return FGeneration; }
    const TxParamsConnexion& Params() const { return FParams; }
    // The attachment and its transaction, for the few units that need the
    // layer itself (context variables, events, scripts).
    fb::Attachement& Attachement();
    fb::Transaction& Transaction();

    // Error translation into French user messages.
    static QString TraduireErreur(const std::exception& e);
    static QString TraduireErreurOuMessage(const std::exception& e);
    static bool EstDossierEnRetard(const std::exception& e, QString& objet);
    static bool ErreurBasePrevue(const std::exception& e);

private:
    friend class TxRequete;
    std::unique_ptr<fb::Attachement> FAtt;
    std::unique_ptr<fb::Transaction> FTra;
    qint64 FIdConnexion = 0;
    TxParamsConnexion FParams;
    int FNiveauTx = 0;
    int FGeneration = 0;
};

TxConnexion& Connexion();

// Trimmed; empty or "localhost" (any case) becomes "127.0.0.1".
QString NormaliserServeur(const QString& serveur);

// Parameters of the layer for a connection's settings: the embedded engine
// for a blank user on this machine, TCP otherwise.
fb::ParametresAttachement VersParametresAttachement(const TxParamsConnexion& p);

} // namespace zov
