#pragma once
// The tree the parser builds from a script or a zone formula and the
// interpreter walks on every run. Nodes own what they point to; each node
// carries its kind so walks switch on it instead of testing classes.
//
// A parsed tree's nodes live in an arena that its TxScript owns: they are
// carved one after another and given back all at once with the script, so
// a node the parser made never outlives its script (nothing moves subtrees
// from one script to another). Nodes made by hand come from the heap; both
// are freed by delete, which tells them apart by a mark in the node.
//
// The fields named Cle hold the lookup key of the name beside them (CleNom),
// filled once by the parser so that a run never folds a name again; a tree
// built by hand may leave them null, and the interpreter then folds the name
// itself.
#include "report/language/Valeur.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace zov::report {

// Blocks of memory handed out in order and freed together; what is given
// back before is only freed with the arena.
class TxArene {
public:
    // Room for about that many bytes before a second block is needed.
    explicit TxArene(size_t prevu = 0) { Prevoir(prevu); }
    ~TxArene();
    TxArene(const TxArene&) = delete;
    TxArene& operator=(const TxArene&) = delete;

    // Aligned for any node (see Alignement).
    void* Allouer(size_t taille)
    {
        taille = (taille + Alignement - 1) & ~(Alignement - 1);
        if (size_t(FFin - FPos) < taille)
            NouveauBloc(taille);
        void* p = FPos;
        FPos += taille;
        return p;
    }

    // The size of the next block, before one is needed.
    void Prevoir(size_t prevu) { FProchain = Borner(prevu); }
    // The first room, given by the holder and freed by it, never by the arena.
    void Commencer(void* place, size_t taille);
    static size_t Borner(size_t prevu) { return prevu < 512 ? 512 : prevu > BlocMaximal ? BlocMaximal : prevu; }

    // Nodes hold pointers, texts and doubles, never a wider type.
    static constexpr size_t Alignement = alignof(double) > alignof(void*) ? alignof(double) : alignof(void*);
    // Blocks stay below the size the C library maps page by page: a block
    // given back is reused by the next tree instead of faulting its pages in.
    static constexpr size_t BlocMaximal = 64 * 1024;

private:
    struct TxBlocArene;
    void NouveauBloc(size_t taille);

    TxBlocArene* FBlocs = nullptr;
    char* FPos = nullptr;
    char* FFin = nullptr;
    size_t FProchain = 512;
};

enum TxOperateur : uint8_t {
    opPlus, opMoins, opFois, opDivise, opPourcent, opPuissance, opConcat,
    opEgal, opDifferent, opInferieur, opSuperieur, opInferieurEgal, opSuperieurEgal,
    opComme, opEt, opOu, opNon, opNegation
};

enum TxSorteNoeud : uint8_t {
    // expressions
    snConstante, snNom, snChamp, snUnaire, snBinaire, snAppel, snSi,
    // statements
    snAffectation, snAffectationIndicee, snExpression, snAffiche, snGlobal, snDeclaration,
    snPageDef, snDirective, snForm, snListe, snFiltre, snInstrSi, snPourChaque, snPourIndice,
    snFaire, snArreter, snImprimer, snLecture, snEjectePage, snSelon, snModifBloc,
    snSelectImprimante, snVoir, snExecute
};

enum TxTypeDeclare : uint8_t { tdAucun, tdNombre, tdTexte, tdTable, tdRefChamp, tdDate };
enum TxSorteListe : uint8_t { slTable, slRequete, slCourante, slLiee };
enum TxSorteLecture : uint8_t { leLit, leSupEgal, lePremier, leDernier, leSuivant, lePrecedent };
enum TxSorteDemande : uint8_t { sdTexte, sdMulti, sdDate };

// One question of a Form.
struct TxDemande {
    QString Libelle;
    QString Variable;
    TxSorteDemande Sorte = sdTexte;
    int32_t Longueur = 0; // 0: free length
    QString Choix;        // choices of a MULTI question
    QString Recherche;    // search or view (@Vue) that picks the value
    bool Plusieurs = false;
};

// A block named in Imprimer; reserved when written in parentheses.
struct TxBlocDemande {
    QString Nom;
    bool Reserve = false;
};

struct TxListeDeclaree {
    QString Variable;
    QString Table; // only for a constant table name
    TxSorteListe Sorte = slTable;
    TxCle Cle; // of Variable
};

struct TxTableauDeclare {
    QString Nom;
    int32_t BorneBasse = 0;
    int32_t BorneHaute = 0;
    bool EstGlobal = false;
    int32_t Ligne = 0;
    TxCle Cle; // of Nom
};

class TxNoeud {
public:
    virtual ~TxNoeud() = default;
    TxNoeud(const TxNoeud&) = delete;
    TxNoeud& operator=(const TxNoeud&) = delete;

    // On the heap, or in an arena (the parser marks those, MarquerArene).
    // A delete runs the destructor, then gives the room back to the heap
    // only for a heap node; the arena keeps its own until it goes.
    static void* operator new(size_t taille) { return ::operator new(taille); }
    static void* operator new(size_t taille, TxArene& arene) { return arene.Allouer(taille); }
    // In line: a tree is freed one node at a time.
    static void operator delete(TxNoeud* p, std::destroying_delete_t) noexcept
    {
        // Nodes derive from TxNoeud alone: p is where the whole node starts.
        const bool arene = p->FDeLArene;
        p->~TxNoeud();
        if (!arene)
            ::operator delete(p);
    }
    // Only for a constructor that throws, before any mark.
    static void operator delete(void* p) noexcept { ::operator delete(p); }
    static void operator delete(void*, TxArene&) noexcept {}

    void MarquerArene() { FDeLArene = true; }

    TxSorteNoeud Sorte() const { return FSorte; }
    int32_t Ligne() const { return FLigne; } // 1-based line of the node's first token

protected:
    TxNoeud(TxSorteNoeud sorte, int32_t ligne) : FSorte(sorte), FLigne(ligne) {}

private:
    TxSorteNoeud FSorte;
    bool FDeLArene = false;
    int32_t FLigne;
};

class TxExpr : public TxNoeud {
protected:
    using TxNoeud::TxNoeud;
};

class TxInstr : public TxNoeud {
protected:
    using TxNoeud::TxNoeud;
};

// The room of a list of a parsed tree, carved from the tree's arena like
// its nodes and given back with it; without an arena (a tree made by hand),
// from the heap.
template <class T>
class TxAllocateurArene {
public:
    using value_type = T;
    // A list moved takes its room with it.
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    TxAllocateurArene() noexcept = default;
    explicit TxAllocateurArene(TxArene* arene) noexcept : Arene(arene) {}
    template <class U>
    TxAllocateurArene(const TxAllocateurArene<U>& a) noexcept : Arene(a.Arene)
    {
    }

    T* allocate(size_t n)
    {
        static_assert(alignof(T) <= TxArene::Alignement);
        return static_cast<T*>(Arene ? Arene->Allouer(n * sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    // The arena keeps what it gave until it goes.
    void deallocate(T* p, size_t) noexcept
    {
        if (!Arene)
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const TxAllocateurArene<U>& a) const noexcept
    {
        return Arene == a.Arene;
    }

    TxArene* Arene = nullptr;
};

using PxExpr = std::unique_ptr<TxExpr>;
using PxInstr = std::unique_ptr<TxInstr>;
using TxListeExpr = std::vector<PxExpr, TxAllocateurArene<PxExpr>>;
using TxListeInstr = std::vector<PxInstr, TxAllocateurArene<PxInstr>>;

// ---------------------------------------------------------------- expressions

class TxExprConstante : public TxExpr {
public:
    explicit TxExprConstante(int32_t ligne) : TxExpr(snConstante, ligne) {}
    TxValeur Valeur;
};

class TxExprNom : public TxExpr {
public:
    explicit TxExprNom(int32_t ligne) : TxExpr(snNom, ligne) {}
    QString Nom;
    bool Crochets = false; // written [like this]
    TxCle Cle;
};

// prefix.field, prefix.[field], or prefix.+expression (computed field name).
class TxExprChamp : public TxExpr {
public:
    explicit TxExprChamp(int32_t ligne) : TxExpr(snChamp, ligne) {}
    QString Prefixe;
    QString Champ;
    PxExpr ChampCalcule;
    TxCle ClePrefixe;
};

class TxExprUnaire : public TxExpr {
public:
    explicit TxExprUnaire(int32_t ligne) : TxExpr(snUnaire, ligne) {}
    TxOperateur Operateur = opNon;
    PxExpr Operande;
};

class TxExprBinaire : public TxExpr {
public:
    explicit TxExprBinaire(int32_t ligne) : TxExpr(snBinaire, ligne) {}
    TxOperateur Operateur = opPlus;
    PxExpr Gauche;
    PxExpr Droite;
};

// A function call or an array element, name(i).
class TxExprAppel : public TxExpr {
public:
    explicit TxExprAppel(int32_t ligne) : TxExpr(snAppel, ligne) {}
    QString Nom;
    TxListeExpr Arguments;
    bool Parentheses = false; // an argument list was written, maybe empty
    TxCle Cle;
};

class TxExprSi : public TxExpr {
public:
    explicit TxExprSi(int32_t ligne) : TxExpr(snSi, ligne) {}
    PxExpr Condition;
    PxExpr SiVrai;
    PxExpr SiFaux;
};

// ---------------------------------------------------------------- statements

class TxInstrAffectation : public TxInstr {
public:
    explicit TxInstrAffectation(int32_t ligne) : TxInstr(snAffectation, ligne) {}
    std::unique_ptr<TxExprNom> Cible;
    PxExpr Valeur;

protected:
    TxInstrAffectation(TxSorteNoeud sorte, int32_t ligne) : TxInstr(sorte, ligne) {}
};

class TxInstrAffectationIndicee : public TxInstrAffectation {
public:
    explicit TxInstrAffectationIndicee(int32_t ligne) : TxInstrAffectation(snAffectationIndicee, ligne) {}
    PxExpr Indice;
};

// An expression used as a statement; the parser's Affiche node derives from
// it with its own kind and is handled the same way.
class TxInstrExpression : public TxInstr {
public:
    explicit TxInstrExpression(int32_t ligne) : TxInstr(snExpression, ligne) {}
    PxExpr Expr;

protected:
    TxInstrExpression(TxSorteNoeud sorte, int32_t ligne) : TxInstr(sorte, ligne) {}
};

class TxInstrGlobal : public TxInstr {
public:
    explicit TxInstrGlobal(int32_t ligne) : TxInstr(snGlobal, ligne) {}
    QStringList Noms;
    QList<TxCle> Cles;
};

class TxInstrDeclaration : public TxInstr {
public:
    explicit TxInstrDeclaration(int32_t ligne) : TxInstr(snDeclaration, ligne) {}
    QStringList Noms;
    QList<TxCle> Cles;
    TxTypeDeclare TypeDeclare = tdAucun;
    bool EstGlobal = false;
    bool EstTableau = false; // bounds were written
    int32_t BorneBasse = 0;
    int32_t BorneHaute = 0;
};

class TxInstrPageDef : public TxInstr {
public:
    explicit TxInstrPageDef(int32_t ligne) : TxInstr(snPageDef, ligne) {}
    QStringList Hauts;
    QStringList Bas;
};

class TxInstrDirective : public TxInstr {
public:
    explicit TxInstrDirective(int32_t ligne) : TxInstr(snDirective, ligne) {}
    QString Nom;
};

class TxInstrForm : public TxInstr {
public:
    explicit TxInstrForm(int32_t ligne) : TxInstr(snForm, ligne) {}
    QString Titre;
    QVector<TxDemande> Demandes;
};

// name = Liste ...: Source is empty for the current list, Base when no
// database path was written.
class TxInstrListe : public TxInstr {
public:
    explicit TxInstrListe(int32_t ligne) : TxInstr(snListe, ligne) {}
    QString Variable;
    TxSorteListe Sorte = slTable;
    PxExpr Source;
    QString Index;
    QString De;
    TxListeExpr Valeurs;
    bool EstListeParam = false;
    PxExpr Base;
    TxCle Cle;
};

// list.Filtre = condition [, values]; an empty condition text removes the filter.
class TxInstrFiltre : public TxInstr {
public:
    explicit TxInstrFiltre(int32_t ligne) : TxInstr(snFiltre, ligne) {}
    QString Variable;
    bool Crochets = false;
    PxExpr Condition;
    TxListeExpr Valeurs;
    TxCle Cle;
};

class TxInstrSi : public TxInstr {
public:
    explicit TxInstrSi(int32_t ligne) : TxInstr(snInstrSi, ligne) {}
    PxExpr Condition;
    TxListeInstr Alors;
    TxListeInstr Sinon;
};

// Pour Chaque list ... Boucler. The counted loop derives from it: test for
// it (snPourIndice) before the list loop.
class TxInstrPourChaque : public TxInstr {
public:
    explicit TxInstrPourChaque(int32_t ligne) : TxInstr(snPourChaque, ligne) {}
    QString Liste;
    TxListeInstr Corps;
    TxCle Cle;

protected:
    TxInstrPourChaque(TxSorteNoeud sorte, int32_t ligne) : TxInstr(sorte, ligne) {}
};

class TxInstrPourIndice : public TxInstrPourChaque {
public:
    explicit TxInstrPourIndice(int32_t ligne) : TxInstrPourChaque(snPourIndice, ligne) {}
    QString Variable;
    PxExpr Debut;
    PxExpr Fin;
    TxCle CleVariable;
};

class TxInstrFaire : public TxInstr {
public:
    explicit TxInstrFaire(int32_t ligne) : TxInstr(snFaire, ligne) {}
    TxListeInstr Corps;
};

class TxInstrArreter : public TxInstr {
public:
    explicit TxInstrArreter(int32_t ligne) : TxInstr(snArreter, ligne) {}
};

// Imprimer blocks, or a pair: start blocks ... end blocks (then Blocs is empty).
class TxInstrImprimer : public TxInstr {
public:
    explicit TxInstrImprimer(int32_t ligne) : TxInstr(snImprimer, ligne) {}
    QVector<TxBlocDemande> Blocs;
    QVector<TxBlocDemande> Debuts;
    QStringList Fins;
    bool EstPaire = false;
};

class TxInstrLecture : public TxInstr {
public:
    explicit TxInstrLecture(int32_t ligne) : TxInstr(snLecture, ligne) {}
    TxSorteLecture Sorte = lePremier;
    QString Liste;
    TxListeExpr Cles; // keys of Lit and LitSupEgal
    TxCle Cle;
};

class TxInstrEjectePage : public TxInstr {
public:
    explicit TxInstrEjectePage(int32_t ligne) : TxInstr(snEjectePage, ligne) {}
};

// One "si :" case of a Selon; carries no line of its own.
struct TxCasSelon {
    TxListeExpr Valeurs;
    TxListeInstr Corps;
};

class TxInstrSelon : public TxInstr {
public:
    explicit TxInstrSelon(int32_t ligne) : TxInstr(snSelon, ligne) {}
    PxExpr Sujet;
    std::vector<std::unique_ptr<TxCasSelon>> Cas;
    TxListeInstr Sinon;
};

class TxInstrModifBloc : public TxInstr {
public:
    explicit TxInstrModifBloc(int32_t ligne) : TxInstr(snModifBloc, ligne) {}
    PxExpr Bloc;
    PxExpr Attributs;
};

class TxInstrSelectImprimante : public TxInstr {
public:
    explicit TxInstrSelectImprimante(int32_t ligne) : TxInstr(snSelectImprimante, ligne) {}
    PxExpr Nom;
};

class TxInstrVoir : public TxInstr {
public:
    explicit TxInstrVoir(int32_t ligne) : TxInstr(snVoir, ligne) {}
    PxExpr Expr;
};

// Execute query [dans path]; an empty path text means the current database.
class TxInstrExecute : public TxInstr {
public:
    explicit TxInstrExecute(int32_t ligne) : TxInstr(snExecute, ligne) {}
    PxExpr Requete;
    PxExpr Base;
};

// A parsed script or formula; its holder frees the whole tree with it.
struct TxScript {
    // The script and the first block of its arena in one allocation, room
    // for about that many bytes of nodes.
    static std::unique_ptr<TxScript> AvecPlace(size_t prevu);
    struct TxPlace {
        size_t Taille;
    };
    static void* operator new(size_t taille) { return ::operator new(taille); }
    static void* operator new(size_t taille, TxPlace place) { return ::operator new(taille + place.Taille); }
    static void operator delete(void* p) noexcept { ::operator delete(p); }
    static void operator delete(void* p, TxPlace) noexcept { ::operator delete(p); }

    // First, so that it goes last: the parser's nodes live in it.
    TxArene Arene;
    TxListeInstr Instructions;
    QStringList Globales;      // in order of appearance, repeats kept
    QStringList Demandes;      // each variable once
    QList<TxCle> ClesGlobales; // their keys, one for one
    QList<TxCle> ClesDemandes;
    QStringList Avertissements;
    QVector<TxListeDeclaree> ListesDeclarees;
    QVector<TxTableauDeclare> Tableaux;
};

inline bool EstExpression(TxSorteNoeud s) { return s <= snSi; }
// Affiche is an expression statement too.
inline bool EstInstrExpression(TxSorteNoeud s) { return s == snExpression || s == snAffiche; }
// The counted loop is also a list loop.
inline bool EstPourChaque(TxSorteNoeud s) { return s == snPourChaque || s == snPourIndice; }
inline bool EstAffectation(TxSorteNoeud s) { return s == snAffectation || s == snAffectationIndicee; }

} // namespace zov::report
