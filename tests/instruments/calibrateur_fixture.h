// A driver against the simulated calibrator over a real link: a loopback
// socket or a pseudo-terminal, optionally through the GPIB adapter's "++"
// framing.
#pragma once

#include <gtest/gtest.h>

#include "instruments/calibrator.h"
#include "sim/calsim.h"

#include <memory>
#include <string>

enum class Lien { Tcp, Pty, GpibTcp, GpibPty };

inline const char* nom_lien(Lien l) {
    switch (l) {
    case Lien::Tcp: return "tcp";
    case Lien::Pty: return "pty";
    case Lien::GpibTcp: return "gpib_tcp";
    case Lien::GpibPty: return "gpib_pty";
    }
    return "?";
}

class CalibrateurSurLien : public ::testing::TestWithParam<Lien> {
protected:
    void SetUp() override {
        const Lien l = GetParam();
        const bool gpib = l == Lien::GpibTcp || l == Lien::GpibPty;
        if (gpib) sim.set_gpib_address(4);
        std::string uri;
        if (l == Lien::Tcp || l == Lien::GpibTcp) {
            int port = 0;
            ASSERT_EQ(sim.listen_tcp(0, &port), 0);
            uri = std::string(gpib ? "gpib-tcp" : "tcp") + ":127.0.0.1:" + std::to_string(port);
        } else {
            std::string device;
            if (sim.open_pty("", &device) != 0) GTEST_SKIP() << "no pseudo-terminal on this system";
            uri = std::string(gpib ? "gpib-serial:" : "serial:") + device;
        }
        uri += gpib ? "?addr=4&timeout=0.3" : "?timeout=0.3";
        eol = (l == Lien::Tcp || l == Lien::GpibTcp) ? "\n" : "\r\n";
        ouvrir(uri, 0.5);
    }

    void ouvrir(const std::string& uri, double settle) {
        const auto a = instruments::parse_calibrator_uri(uri);
        ASSERT_TRUE(a.address) << a.error;
        std::string e;
        cal = instruments::make_calibrator(*a.address, settle, &e);
        ASSERT_TRUE(cal) << e;
    }

    // Lines as they went on the wire, each with the link's line ending.
    std::string fil(std::initializer_list<const char*> lignes) const {
        std::string s;
        for (const char* l : lignes) s += std::string(l) + eol;
        return s;
    }

    CalibratorSim sim;
    std::unique_ptr<instruments::Calibrator> cal;
    std::string eol;
};
