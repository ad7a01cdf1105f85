#pragma once
// Types shared by the whole program before any database work: the program's
// exceptions, rights, and the plain records of a connection, a dossier, a
// user, the user's fine options, the company summary and a code-label pair.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Texte.h"

#include <QString>

#include <cstdint>

namespace zov {

// A failure whose message is meant for the user as it stands (already
// translated and formatted by whoever raises it).
class EZov : public Exception {
public:
    using Exception::Exception;
};

// The row was changed by another workstation since it was read.
class EZovConflitMaj : public EZov {
public:
    using EZov::EZov;
};

// The session refused a right.
class EZovDroitRefuse : public EZov {
public:
    using EZov::EZov;
};

// The signed-in account changed in the database since its login (switched
// off, a right withdrawn, no longer an administrator): the save is refused
// and the session is told to sign in again.
class EZovCompteModifie : public EZovDroitRefuse {
public:
    using EZovDroitRefuse::EZovDroitRefuse;
};

enum TxDroit { dVoir, dCreer, dModifier, dSupprimer, dValider, dTous, dExporter, dImprimer };

// A set of rights, one bit per right in the order of TxDroit.
class TxDroits {
public:
    constexpr TxDroits() = default;
    constexpr TxDroits(std::initializer_list<TxDroit> l)
    {
        for (TxDroit d : l)
            FBits |= Bit(d);
    }
    static constexpr TxDroits DepuisBits(uint8_t b)
    {
        TxDroits r;
        r.FBits = b;
        return r;
    }
    constexpr bool Contient(TxDroit d) const { return FBits & Bit(d); }
    constexpr void Ajouter(TxDroit d) { FBits |= Bit(d); }
    constexpr void Retirer(TxDroit d) { FBits &= uint8_t(~Bit(d)); }
    constexpr bool EstVide() const { return FBits == 0; }
    constexpr uint8_t Bits() const { return FBits; }
    constexpr TxDroits operator+(TxDroits b) const { return DepuisBits(FBits | b.FBits); }
    constexpr TxDroits operator-(TxDroits b) const { return DepuisBits(FBits & uint8_t(~b.FBits)); }
    constexpr TxDroits operator*(TxDroits b) const { return DepuisBits(FBits & b.FBits); }
    constexpr bool operator==(const TxDroits&) const = default;

private:
    static constexpr uint8_t Bit(TxDroit d) { return uint8_t(1u << unsigned(d)); }
    uint8_t FBits = 0;
};

struct TxCodeLibelle {
    QString Code;
    QString Libelle;
    int32_t Donnee = 0;
    QString Affichage;
};

struct TxUtilisateur {
    int32_t Id = 0;
    QString Code;
    QString Nom;
    QString Email;
    bool EstAdmin = false;
    DateHeure DerniereConnexion;

    void Vider() { *this = TxUtilisateur(); }
    bool EstValide() const { return Id > 0; }
    QString Initiales() const;
};

struct TxOptionsFines {
    bool VoitPrixAchat = false;
    double RemiseMax = 0;
};

struct TxSociete {
    int32_t Id = 0;
    QString Code;
    QString RaisonSociale;
    QString Devise;
    DateHeure ExerciceDebut;
    DateHeure ExerciceFin;
    bool Exemple = false;

    void Vider() { *this = TxSociete(); }
    bool EstValide() const { return Id > 0; }
    int32_t Exercice() const;
};

struct TxParamsConnexion {
    QString Serveur;
    int32_t Port = 0;
    QString Chemin;
    QString Utilisateur;
    QString MotDePasse; // in clear in memory only
    QString ClientLib;

    QString ChaineBase() const;
    // The base as a person reads it, with the engine that opens it: « /…/DEMO.FDB,
    // par le moteur embarqué du programme » or « /…/DEMO.FDB sur le serveur 10.0.0.5 ».
    QString TexteBase() const;
    bool EstRenseigne() const;
};

struct TxDossier {
    QString Code;
    QString Nom;
    QString Repertoire;
    QString Serveur;
    int32_t Port = 0;
    QString Chemin;
    bool ParDefaut = false;
    bool Exemple = false;
    bool Archive = false;
    QString Origine;
    DateHeure ArchiveLe;

    QString Etiquette() const;
};

// a to z as A to Z, every other character as it is: a casing no locale
// changes (the Turkish dotted I), nor turns a letter into plain capitals (ß).
QString MajusculesAscii(const QString& s);

bool CodeValide(const QString& code);

} // namespace zov
