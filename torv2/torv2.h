// Instrument driver of the TORV II multimeters: serial link, identification,
// status, EEPROM, configuration commands and readings.
//
// Every operation returns an int, 0 on success, otherwise an error code that
// it also leaves in torv2_err. Every exchange blocks the calling (interface)
// thread until the meter has answered or the time-out has passed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// ------------------------------------------------------------------ result codes
// Left in torv2_err. A negative code -k is argument k out of range.
constexpr int TORV2_OK = 0;
constexpr int TORV2_ERR_OUVERTURE = -4;        // torv2_init: the port cannot be opened
constexpr int TORV2_ERR_FERMETURE = 221;       // closing the port failed
constexpr int TORV2_ERR_NON_IDENTIFIE = 223;   // model code not valid, or status of another model
constexpr int TORV2_ERR_ECRITURE = 230;        // a command was not written whole
constexpr int TORV2_ERR_FERME = 232;           // the link is closed
constexpr int TORV2_ERR_REGLAGE_PORT = 239;    // the port could not be set up after opening
constexpr int TORV2_ERR_SANS_REPONSE = 240;    // no acknowledgement or answer in time
constexpr int TORV2_ERR_TRAME = 303;           // an answer that is not a frame of its kind
constexpr int TORV2_ERR_MODELE = 350;          // function not on the connected model
constexpr int TORV2_ERR_COMMUTATEUR = 351;     // rotary switch not where the function is
constexpr int TORV2_ERR_COMBINAISON = 352;     // range, sign and options refused together

// ------------------------------------------------------------------ link state
extern int torv2_port;  // open serial port 1..4, 0 when closed
extern int torv2_err;   // last result code

// What came back in the last exchange (acknowledgement or answer frame, whole,
// cut short or refused) and how many bytes were awaited, so that a failure
// can say whether nothing came, too little, or a frame that was not one.
extern std::string torv2_derniere_reponse;
extern int torv2_reponse_attendue;

// ------------------------------------------------------------------ identification
extern int torv2_instrument;         // model code read from word 60
extern int torv2_point;              // model code the status answer must carry
extern int torv2_benchtop;           // 1: bench-top meter (word 59 begins "AA")
extern int torv2_ohm_value;          // reference resistance (word 55), -1 when unknown
extern int torv2_clock;              // H MM SS as a number (words 53, 54), -1 when unknown
extern char torv2_date[16];          // "DD/MM/YY" of the last adjustment, "" when unknown
extern char torv2_code_eeprom[12];   // last word read, four characters
extern char torv2_data_eeprom[64][5];  // image of the whole EEPROM

// ------------------------------------------------------------------ status
extern int torv2_commut;       // rotary switch 0..15
extern int torv2_ctrl_config;  // active configuration (minus 16 at the current positions)
extern int torv2_keyboard;
extern int torv2_range;
extern int torv2_lrhd, torv2_mem, torv2_surv, torv2_rel;
extern int torv2_ranging, torv2_type, torv2_zoom, torv2_bip;
extern int torv2_Ze, torv2_reject, torv2_sensorpt, torv2_degre;
extern int torv2_resol, torv2_fuse1, torv2_fuse2, torv2_batt;
extern int torv2_version;  // 1: short status (11 bytes), 0: long status (15 bytes)
extern int torv2_sbat;     // battery, long status only

// ------------------------------------------------------------------ last reading
extern float torv2_dmeasure;     // value in SI units
extern char torv2_smeasure[20];  // the number as displayed
extern char torv2_unit[20];      // unit text (prefix first) or "OVERFLOW    "
extern float torv2_coef;         // prefix factor applied last

// Asked by torv2_repet while it waits for a frame: returns non-zero when the
// operator pressed Escape. Null: nobody can interrupt the wait.
extern int (*torv2_touche_echap)(void);

// ------------------------------------------------------------------ transport
int torv2_write_data(const char* command, int length);
int torv2_send(const char* command, int length);
int torv2_verify(const char* answer, int length);
int torv2_close(void);
int torv2_device_closed(void);
int torv2_invalid_integer_range(int value, int low, int high, int code);
int torv2_invalid_real_range(double value, double low, double high, int code);

// ------------------------------------------------------------------ identification, status, EEPROM
int torv2_init(int port, int model, int variant, int init);
int torv2_status(void);
int torv2_read_eeprom(int address, int retry);
int torv2_write_eeprom(int address, const char* data);
int torv2_verif_eeprom(void);
int torv2_trans_eeprom(void);
int torv2_init_eeprom(const char* data);

// ------------------------------------------------------------------ configuration
int torv2_voltage(int function, int range, int rel, double value, int zoom, int mem, int lrhd,
                  int surv);
int torv2_current(int function, int range, int rel, double value, int zoom, int mem, int surv);
int torv2_dB(int rel, double value, int surv, int mem);
int torv2_testline(int rel, double value, int mem, int surv);
int torv2_power(int rel, int mem, int surv);
int torv2_frequency(int rel, int zoom, int mem, int surv);
int torv2_cycle(int kind, int rel, double value, int mem, int surv);
int torv2_pulse_count(int kind, int mem);
int torv2_chrono(int kind, int mem, int surv);
int torv2_resistance(int range, int rel, double value, int zoom, int mem, int surv);
int torv2_continuity_test(int rel, double value, int zoom, int mem, int surv);
int torv2_capacitance(int range, int rel, double value, int zoom, int mem, int surv);
int torv2_diode(int rel, double value, int mem, int surv);
int torv2_temperature(int unit, int sensor, int rel, double value, int mem, int surv);
int torv2_resolution(int on);
int torv2_rejection(int on);
int torv2_input_impedance(int on);
int torv2_measurement_mode(int mode);
int torv2_lcd(int value);
int torv2_ref_ohm(int value);
int torv2_timer(const char* text);
int torv2_change_range(int range);
int torv2_change_config(int rel, int surv, int mem, int lrhd, int zoom);

// ------------------------------------------------------------------ readings
int torv2_data(int type);
int torv2_decode(void);
int torv2_repet(void);

// 1: every exchange is tried once and never asks the operator (a last
// command while a procedure ends on a failure). 0 by default.
extern int torv2_une_tentative;

// ------------------------------------------------------------------ shared by the driver's files
// Which link popup an exchange shows after its third unanswered attempt.
enum { TORV2_POPUP_LANGUE = 0, TORV2_POPUP_FRANCAIS = 1 };
// Runs one attempt (returning 0, 230 or 240) under the three-attempt scheme
// with the link popup; leaves the final code in torv2_err and returns it.
int torv2_essais(const std::function<int()>& essai, int popup);
// Sets the read time-out of the open port and remembers it.
int torv2_delai(double secondes);
double torv2_delai_courant(void);
// The nibble character of a 4-bit value ("0".."?").
inline char torv2_quartet(int n) { return static_cast<char>('0' + (n & 0x0F)); }
// Sends text + carriage return with acknowledgement.
int torv2_commande(const std::string& texte);
// Reads up to n bytes of an answer and adds them to torv2_derniere_reponse.
// Returns the number of bytes read.
int torv2_lire_reponse(char* tampon, int n);

// A frame's bytes into the driver's globals, without the port: each decodes
// with the functions of torv2_trames.h and, only when the frame is good,
// stores the result. Returns 0 or the code of the refusal (the status also
// 223 for another model than torv2_point); torv2_err is left to the caller.
int torv2_prend_mesure(const char* octets, size_t n);
int torv2_prend_secondaire(const char* octets, size_t n);  // unit of code 10 from torv2_degre
int torv2_prend_status(const char* octets, size_t n);
int torv2_prend_mot(const char* octets, size_t n);           // into torv2_code_eeprom
