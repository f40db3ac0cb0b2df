// The placement text file's half of the editor panels benchmark.
#pragma once
