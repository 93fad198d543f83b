/* led: which LED of port B is on */
#include "led.h"

static unsigned char step;

void led_init(void)
{
	step = 0;
	PORTB = 0;
}

void led_step(void)
{
	step++;
	if (step == 4)
		step = 0;
	PORTB = step;
}
